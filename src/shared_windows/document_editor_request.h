#pragma once

#include <QString>

namespace velmora {

// Opens the document editor. The bill and the booking open it, though the
// documents come after them, so the request lives here. Hands back
// "reference", the document saved.
struct DocumentEditorRequest {
    static constexpr const char* kScreenName = "Documento";
    // "N" a bill, "NF" a fixed-menu bill, "NA" a booking, "LOAD" or "LOA2" a
    // saved document (of the first or second series).
    QString mode{};
    int id = 0;          // the bill or booking of N, NF and NA
    QString type{};      // the document type chosen; empty: the editor asks
    bool manual = false; // with "N": an empty manual document of `type`
    QString reference{}; // the saved document of LOAD and LOA2
    QString payment{};   // the payment chosen on the bill, preselected
    bool operator==(const DocumentEditorRequest&) const = default;
};

} // namespace velmora
