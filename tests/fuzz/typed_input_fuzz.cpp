// libFuzzer target for the typed-amount reading and the tax-code check: any
// input must be read without a crash, an accepted amount must show and read
// back as the same value, and the tax-code check answers only "" or "Errata".
#include "frame/decimal.h"
#include "frame/input_rules.h"

#include <QString>
#include <cstdint>
#include <cstdlib>

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Decimal value;
    if (input::ReadAmount(text, &value) == input::AmountText::Valid) {
        Decimal again;
        if (input::ReadAmount(value.toItalian(4), &again) != input::AmountText::Valid ||
            again != value) {
            std::abort();
        }
    }
    const QString check = input::TaxCodeCheck(text);
    if (!check.isEmpty() && check != QLatin1String("Errata")) {
        std::abort();
    }
    if (input::CleanTyped(text).size() > input::kMaxTypedText) {
        std::abort();
    }
    return 0;
}
