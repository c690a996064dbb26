#include "frame/document_types_store.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(DocumentKind, ComesFromTheTypesFirstLetter) {
    const struct {
        const char* type;
        DocumentKind kind;
    } cases[] = {{"R1", DocumentKind::Receipt},     {"r2", DocumentKind::Receipt},
                 {"F1", DocumentKind::Invoice},     {"FD", DocumentKind::Invoice},
                 {"O1", DocumentKind::ServiceNote}, {"O2", DocumentKind::ServiceNote},
                 {"B1", DocumentKind::Other},       {"", DocumentKind::Other}};
    for (const auto& c : cases) {
        EXPECT_EQ(documents::kindOf(QLatin1String(c.type)), c.kind) << c.type;
    }
}

TEST(DocumentKind, OfAStoredReferenceReadsTheTypeAfterTheYear) {
    EXPECT_EQ(documents::kindOfReference(QStringLiteral("2026O100012")), DocumentKind::ServiceNote);
    EXPECT_EQ(documents::kindOfReference(QStringLiteral("2026RI00000012")), DocumentKind::Receipt);
    EXPECT_EQ(documents::kindOfReference(QStringLiteral("2026F")), DocumentKind::Other);
    // A pre-bill or a room charge is no document.
    EXPECT_EQ(documents::kindOfReference(QStringLiteral("PRE-CONTO")), DocumentKind::Other);
    EXPECT_EQ(documents::kindOfReference(QStringLiteral("ALBERGO")), DocumentKind::Other);
}

} // namespace
} // namespace velmora
