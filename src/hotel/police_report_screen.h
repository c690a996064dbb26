#pragma once

#include "hotel/duties/police_file.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

class Database;
struct RunContext;

// At start: the guests arrived in the week before yesterday and never sent,
// whom the portal no longer takes, are told of.
void remindUnsentGuests(RunContext& run, Database& db);

// "Schedine Alloggiati": the guests of a day still to send to the police
// portal, their problems, and the day's file written into the folder of
// setting ALLOGGIATI_CARTELLA (the shared folder when it is empty). A problem
// opens the guest registry on its guest and is checked again afterwards.
class PoliceReportScreen {
public:
    explicit PoliceReportScreen(RunContext& run);

    static QString title() { return QStringLiteral("Schedine Alloggiati"); }
    static QString folderSetting() { return QStringLiteral("ALLOGGIATI_CARTELLA"); }

    // "Giorno:" as typed; the working date at first. The portal takes the
    // arrivals of the day the file is made (the working date) and the day
    // before.
    QString day;

    // "&Estrai": the guests of the day still to send; false (the operator
    // told) when the day is no date.
    bool extract();
    const QList<hotel::police::Guest>& guests() const { return guests_; }
    static QStringList columns();
    QString cell(int row, int column) const;

    // "&Verifica": every problem of the guests listed; true when none.
    bool verify();
    const QList<hotel::police::Problem>& problems() const { return problems_; }
    static QStringList problemColumns();
    QString problemCell(int row, int column) const;
    // A problem chosen: the guest registry on its guest, then the list and
    // its problems again.
    void openProblem(int row);

    // "&Crea file": the file of the day in the folder, or the problems and
    // nothing written; the list again.
    void makeFile();

    // The folder the file goes into.
    QString folder() const;
    // "Cartella...": a folder chosen and stored in the setting.
    void chooseFolder();

private:
    bool readDay();

    RunContext& run_;
    QDate chosen_;
    QList<hotel::police::Guest> guests_;
    QList<hotel::police::Problem> problems_;
};

} // namespace velmora
