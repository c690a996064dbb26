#pragma once

#include "shared_windows/record_editor.h"

namespace velmora {

struct RunContext;

// "Tipi di pagamento": the payment types shared with the accounts.
EditorDefinition paymentTypeScreen(RunContext& run);

// The entries of an electronic-invoice code list: an empty entry, then the
// lines of the file (a missing file gives the empty entry only).
QStringList electronicInvoiceCodes(const QString& fileName);

} // namespace velmora
