#pragma once

#include "hotel/duties/tourist_tax.h"

#include <QList>
#include <QString>

namespace velmora {

class Database;
class SettingsStore;

namespace hotel::tax {

// An exemption reason the receptionist chooses on a guest of a stay.
struct Exemption {
    QString code;
    QString description;
};

// The municipality's rules as stored: the rates by season
// (`Tassa_Soggiorno_Tariffe`) and the settings "TASSA_ETA_ESENTE" (guests
// younger are exempt) and "TASSA_NOTTI_MAX" (nights taxed at most per stay).
tourist_tax::Rules rules(Database& db, SettingsStore& settings);
QList<Exemption> exemptions(Database& db);

// The tax of a booking: its own guest and its further guests, each with the
// reason chosen for this stay; nights from its arrival to its last night.
tourist_tax::StayTax stayTax(Database& db, SettingsStore& settings, int bookingId);

} // namespace hotel::tax
} // namespace velmora
