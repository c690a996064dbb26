#pragma once

#include "shared_windows/record_editor.h"

#include <QVariant>

namespace velmora {

struct RunContext;

// The guest registry ("Dati clienti"): one guest at a time with identity,
// document, contacts, family, billing data and price band. When lastSaved is
// given, every guest saved is put there (the caller hands it back).
EditorDefinition guestRegistryScreen(RunContext& run, QVariant* lastSaved = nullptr);

// The document kinds a guest's Tipodocumento holds by position.
const QStringList& documentKinds();
// The price bands a guest's Fascia holds by position.
const QStringList& bandChoices();

} // namespace velmora
