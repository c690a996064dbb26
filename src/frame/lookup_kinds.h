#pragma once

namespace velmora {

// The code tables the code lookup lists. The numbers are the ones the callers
// and the business suite have always used for them. These are the frame's and
// the suite's shared tables; a subsystem names its own tables with a constant
// of its own (e.g. the hotel's rooms, 803) and registers them with the lookup
// (registerCodeTable).
enum class LookupKind : int {
    None = 0, // no code lookup
    VatCodes = 1,
    PaymentTerms = 3,
    Areas = 4, // "Aree geografiche": the nations of the guests
    GoodsCategories = 6,
    PaymentTypes = 15,
    Operators = 16,
    CustomerDestinations = 21, // argument: the customer's account
    Models = 36,               // argument: the goods category, may be empty
    DepartmentCategories = 66, // argument: the department
    MacroCategories = 67,
    CategoriesGroup1 = 68,
    CategoriesGroup2 = 69,
    AnyTable = 800, // argument: the table; title: the caller's
};

// Which accounts the account search lists: the customers' master, the
// suppliers' master, or every other ledger account.
enum class AccountSearchKind : int { Customers = 0, Suppliers = 1, Accounts = 2 };

} // namespace velmora
