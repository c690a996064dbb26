/*
 * Builds the text of a union query over each booking's own guest and its further guests. Callers
 * add their own booking condition and bind its parameters.
 */
#include "hotel/duties/stay_guests_store.h"

namespace velmora::hotel {

QString stayGuestsSql(const QString& condition) {
    // The same WHERE clause ends both halves, so the condition's marks and the test mark come
    // twice. Only the own-guest half also needs a guest id above 0.
    const QString where = QStringLiteral(" WHERE p.id > 0 AND ") + condition +
                          QStringLiteral(" AND (p.flgtest IS NULL OR p.flgtest = ?)");
    return QStringLiteral("SELECT p.id, p.idospite AS guest, p.tipoalloggiato AS kind, "
                          "p.esenzione AS exemption, p.camera, p.datainizio, p.datafine "
                          "FROM alb_prenotazioni p") +
           where + QStringLiteral(" AND p.idospite > 0 UNION ALL ") +
           QStringLiteral("SELECT p.id, s.idcliente, s.tipoalloggiato, s.esenzione, p.camera, "
                          "p.datainizio, p.datafine FROM alb_prenotazioni p JOIN "
                          "alb_prenotazionisoggetti s ON s.idprenotazione = p.id") +
           where;
}

} // namespace velmora::hotel
