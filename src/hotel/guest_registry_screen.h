#pragma once

#include "shared_windows/record_editor.h"

#include <QVariant>

namespace velmora {

struct RunContext;

// Opens the guest registry on a guest, on a new one, or (browse) on the list
// as it is; hands back "id", the guest saved or shown last.
struct GuestRegistryRequest {
    static constexpr const char* kScreenName = "Anagrafica Ospiti";
    int id = 0;
    bool browse = false;
    bool operator==(const GuestRegistryRequest&) const = default;
};

// The guest registry ("Dati clienti"): one guest at a time with identity,
// document, contacts, family, billing data and price band. When lastSaved is
// given, every guest saved is put there (the caller hands it back).
EditorDefinition guestRegistryScreen(RunContext& run, QVariant* lastSaved = nullptr);

// The document kinds a guest's Tipodocumento holds by position.
const QStringList& documentKinds();
// The sexes a guest's Sesso holds by position (1 male, 2 female).
const QStringList& sexChoices();
// The price bands a guest's Fascia holds by position.
const QStringList& bandChoices();

} // namespace velmora
