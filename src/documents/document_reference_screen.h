#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

struct RunContext;

// Opens the reference data of a saved document.
struct DocumentReferencesRequest {
    static constexpr const char* kScreenName = "Riferimenti documento";
    QString reference{};
    bool operator==(const DocumentReferencesRequest&) const = default;
};

// The reference data of a saved document, corrected without reopening it:
// the reference text, the three heading lines and the payment. Lines and
// totals stay as they are.
class DocumentReferenceScreen {
public:
    static constexpr int kReferenceLength = 30;
    static constexpr int kHeadingLength = 80;

    DocumentReferenceScreen(RunContext& run, QString rifdoc);

    static QString title() { return QStringLiteral("Riferimenti documento"); }
    QString caption() const { return QStringLiteral("Riferimento documento: ") + rifdoc_; }

    // Reads the document and the payments; false (told) when it is not there.
    bool load();

    // What the operator edits.
    QString reference;
    QString heading1;
    QString heading2;
    QString heading3;
    int paymentIndex = -1; // in payments(); -1 for none

    // "code|description" of the restaurant's payments, by code; a payment the
    // document has that is no longer in use is kept at the end.
    const QStringList& payments() const { return payments_; }
    // The code of the chosen payment; "" for none.
    QString paymentCode() const;

    // Asks, then writes: true when written.
    bool save();

private:
    RunContext& run_;
    QString rifdoc_;
    QStringList payments_;
};

} // namespace velmora
