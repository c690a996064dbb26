#pragma once

#include <QString>

namespace velmora {

// What a bill's rifdoc says of it.
enum class BillState {
    Open,          // "": lines can be added
    PreBilled,     // "PRE-CONTO": closed for service, waiting for its document
    ChargedToRoom, // "ALBERGO": a charge row of a booking carries it
    Documented,    // the issued document's reference, e.g. "2026F100000012"
};

namespace billstate {

// The text rifdoc stores for the state; a documented bill stores its
// document's reference.
QString toStored(BillState state, const QString& reference = QString());

// The state a stored rifdoc names, blanks around and case aside: "PRE..." a
// pre-bill, "ALB..." a room charge, a reference longer than 5 characters whose
// first four are a year a document. Anything else counts as open: "", a
// room-charge mark ("2026CAM") and whatever is unknown.
BillState fromStored(const QString& rifdoc);

} // namespace billstate
} // namespace velmora
