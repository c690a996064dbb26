#include "frame/widgets/field_binding.h"
#include "frame/widgets/field_rules.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace velmora {
namespace {

// A tiny screen model: four values, a rule run when a field is left, and the
// states the window shows.
struct FakeModel {
    enum class Field { None, Name, Date, Kind, Active, Save };
    QString name = QStringLiteral("Rossi");
    QString date = QStringLiteral("01/02/2025");
    int kind = 1;
    bool active = true;
    bool locked = false;
    QList<QPair<Field, QString>> left; // field, the name as the model saw it then
    Field focus = Field::None;

    void leave(Field f) {
        left.append({f, name});
        if (f == Field::Name) {
            name = name.toUpper();
            focus = Field::Kind;
        }
    }
    QString summary() const { return name + QLatin1Char('/') + QString::number(kind); }
    QString saveCaption() const {
        return active ? QStringLiteral("&Salva") : QStringLiteral("&Chiudi");
    }
};

class BoundWindow : public QDialog {
public:
    explicit BoundWindow(FakeModel& model) : model_(model) {
        using Field = FakeModel::Field;
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        date = new QLineEdit(this);
        kind = new QComboBox(this);
        kind->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        active = new QCheckBox(QStringLiteral("Attivo"), this);
        summary = new QLabel(this);
        save = new QPushButton(this);
        cancel = new QPushButton(QStringLiteral("Annulla"), this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{name, date, kind, active, summary, save, cancel}) {
            layout->addWidget(w);
        }
        binder = new FieldBinder(this, [this](const std::function<void()>& command) {
            ++commands;
            command();
            binder->show();
            binder->focus(std::exchange(model_.focus, Field::None));
        });
        binder->setLeftWhen([this](QEvent*) { return QApplication::focusWidget() != cancel; });
        binder->text(name, &model_.name)
            .id(Field::Name)
            .onLeft([this] { model_.leave(Field::Name); })
            .readOnlyWhen([this] { return model_.locked; });
        binder->date(date, &model_.date, [] { return QStringLiteral("2025"); })
            .id(Field::Date)
            .onLeft([this] { model_.leave(Field::Date); })
            .enabledWhen([this] { return !model_.locked; });
        binder
            ->choice(
                kind, [this] { return model_.kind; }, [this](int k) { model_.kind = k; })
            .id(Field::Kind);
        binder
            ->check(
                active, [this] { return model_.active; }, [this](bool on) { model_.active = on; })
            .id(Field::Active)
            .enabledWhen([this] { return !model_.locked; });
        binder->label(summary, [this] { return model_.summary(); });
        binder->button(save).id(Field::Save).captionFrom([this] { return model_.saveCaption(); });
        binder->show();
    }

    FieldBinder* binder = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* date = nullptr;
    QComboBox* kind = nullptr;
    QCheckBox* active = nullptr;
    QLabel* summary = nullptr;
    QPushButton* save = nullptr;
    QPushButton* cancel = nullptr;
    int commands = 0;

private:
    FakeModel& model_;
};

void settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
}

// The model's values are shown, captions and states follow it at every show().
TEST(FieldBinder, ShowsTheModelAndFollowsItsStates) {
    FakeModel model;
    BoundWindow window(model);
    EXPECT_EQ(window.name->text(), QStringLiteral("Rossi"));
    EXPECT_EQ(window.date->text(), QStringLiteral("01/02/2025"));
    EXPECT_EQ(window.kind->currentIndex(), 1);
    EXPECT_TRUE(window.active->isChecked());
    EXPECT_EQ(window.summary->text(), QStringLiteral("Rossi/1"));
    EXPECT_EQ(window.save->text(), QStringLiteral("&Salva"));
    EXPECT_EQ(window.save->accessibleName(), QStringLiteral("Salva"));
    EXPECT_FALSE(window.name->isReadOnly());
    EXPECT_TRUE(window.date->isEnabled());

    model.name = QStringLiteral("Bianchi");
    model.kind = 2;
    model.active = false;
    model.locked = true;
    window.binder->show();
    EXPECT_EQ(window.name->text(), QStringLiteral("Bianchi"));
    EXPECT_EQ(window.kind->currentIndex(), 2);
    EXPECT_FALSE(window.active->isChecked());
    EXPECT_EQ(window.summary->text(), QStringLiteral("Bianchi/2"));
    EXPECT_EQ(window.save->accessibleName(), QStringLiteral("Chiudi"));
    EXPECT_TRUE(window.name->isReadOnly());
    EXPECT_FALSE(window.date->isEnabled());
    EXPECT_FALSE(window.active->isEnabled());
    EXPECT_EQ(window.commands, 0);
}

// read() writes every field with a setter into the model.
TEST(FieldBinder, ReadsTheWidgetsIntoTheModel) {
    FakeModel model;
    BoundWindow window(model);
    window.name->setText(QStringLiteral("Verdi"));
    window.date->setText(QStringLiteral("03/04/2025"));
    window.kind->setCurrentIndex(0);
    window.active->setChecked(false);
    window.binder->read();
    EXPECT_EQ(model.name, QStringLiteral("Verdi"));
    EXPECT_EQ(model.date, QStringLiteral("03/04/2025"));
    EXPECT_EQ(model.kind, 0);
    EXPECT_FALSE(model.active);
}

// Leaving a field reads the window, runs the model's rule through the window's
// runner, shows the outcome and gives the focus the model asks for; a date is
// completed before the model reads it; going to "Annulla" is no leaving.
TEST(FieldBinder, ForwardsFieldLeftAndTheFocusRequest) {
    FakeModel model;
    BoundWindow window(model);
    window.show();
    QApplication::setActiveWindow(&window);
    window.name->setFocus();
    settle();
    window.name->setText(QStringLiteral("neri"));

    window.kind->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(model.left.size(), 1);
    EXPECT_EQ(model.left[0].first, FakeModel::Field::Name);
    EXPECT_EQ(model.left[0].second, QStringLiteral("neri"));
    EXPECT_EQ(window.commands, 1);
    EXPECT_EQ(window.name->text(), QStringLiteral("NERI"));
    EXPECT_EQ(window.summary->text(), QStringLiteral("NERI/1"));
    EXPECT_TRUE(window.kind->hasFocus());

    // The date typed short is completed with the working year when left.
    window.date->setFocus(Qt::TabFocusReason);
    settle();
    window.date->setText(QStringLiteral("0503"));
    window.active->setFocus(Qt::TabFocusReason);
    settle();
    ASSERT_EQ(model.left.size(), 2);
    EXPECT_EQ(model.left[1].first, FakeModel::Field::Date);
    EXPECT_EQ(model.date, QStringLiteral("05/03/2025"));

    // Towards the cancel command: not left.
    window.name->setFocus(Qt::TabFocusReason);
    settle();
    window.cancel->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(model.left.size(), 2);
    // A field without a rule (the list) is never forwarded.
    window.kind->setFocus(Qt::TabFocusReason);
    settle();
    window.active->setFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(model.left.size(), 2);
}

// The field ids lead to their widgets; an unknown id gives no focus.
TEST(FieldBinder, FocusByFieldId) {
    FakeModel model;
    BoundWindow window(model);
    window.show();
    QApplication::setActiveWindow(&window);
    // Only the focus requests move the focus here.
    window.binder->setLeftWhen([](QEvent*) { return false; });
    settle();
    const QList<QPair<FakeModel::Field, QWidget*>> cases{{FakeModel::Field::Name, window.name},
                                                         {FakeModel::Field::Date, window.date},
                                                         {FakeModel::Field::Kind, window.kind},
                                                         {FakeModel::Field::Active, window.active},
                                                         {FakeModel::Field::Save, window.save}};
    for (const auto& [field, widget] : cases) {
        EXPECT_EQ(window.binder->widget(field), widget);
        EXPECT_TRUE(window.binder->focus(field));
        settle();
        EXPECT_TRUE(widget->hasFocus()) << static_cast<int>(field);
    }
    EXPECT_FALSE(window.binder->focus(FakeModel::Field::None));
    EXPECT_EQ(window.binder->widget(FakeModel::Field::None), nullptr);
}

// A search window's options: a pair of radio buttons for one choice, a filter
// the list follows as it is typed, an option remembered whenever it is left.
struct SearchModel {
    bool byName = false;
    QString filter;
    bool remember = false;
    QStringList listed; // the filter each time the list followed it
    int remembered = 0;
};

class SearchWindow : public QDialog {
public:
    explicit SearchWindow(SearchModel& model) {
        auto* layout = new QVBoxLayout(this);
        byName = new QRadioButton(QStringLiteral("Per nome"), this);
        byCode = new QRadioButton(QStringLiteral("Per codice"), this);
        auto* group = new QButtonGroup(this);
        group->addButton(byName);
        group->addButton(byCode);
        filter = new QLineEdit(this);
        remember = new QCheckBox(QStringLiteral("Ricorda"), this);
        other = new QLineEdit(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{byName, byCode, filter, remember, other}) {
            layout->addWidget(w);
        }
        binder = new FieldBinder(this, [this](const std::function<void()>& command) {
            ++commands;
            command();
            binder->show();
        });
        binder->check(
            byName, [&model] { return model.byName; }, [&model](bool on) { model.byName = on; });
        binder->check(byCode, [&model] { return !model.byName; });
        binder->text(filter, &model.filter).onChanged([&model] {
            model.listed.append(model.filter);
        });
        binder
            ->check(
                remember, [&model] { return model.remember; },
                [&model](bool on) { model.remember = on; })
            .onLeft([&model] { ++model.remembered; })
            .leftOnAnyFocusOut();
        binder->text(other, &model.filter).onLeft([&model] { ++model.remembered; });
        binder->show();
    }

    FieldBinder* binder = nullptr;
    QRadioButton* byName = nullptr;
    QRadioButton* byCode = nullptr;
    QLineEdit* filter = nullptr;
    QCheckBox* remember = nullptr;
    QLineEdit* other = nullptr;
    int commands = 0;
};

// Radio buttons of a group show and read the one choice they stand for.
TEST(FieldBinder, RadioButtonsOfAGroupBindOneChoice) {
    SearchModel model;
    SearchWindow window(model);
    EXPECT_FALSE(window.byName->isChecked());
    EXPECT_TRUE(window.byCode->isChecked());
    for (const bool byName : {true, false, true}) {
        model.byName = byName;
        window.binder->show();
        EXPECT_EQ(window.byName->isChecked(), byName);
        EXPECT_EQ(window.byCode->isChecked(), !byName);
    }
    window.byCode->setChecked(true);
    window.binder->read();
    EXPECT_FALSE(model.byName);
    window.byName->setChecked(true);
    window.binder->read();
    EXPECT_TRUE(model.byName);
}

// A field followed as it changes: each change reaches the model at once and
// runs its command; the model's own value shown back is no change.
TEST(FieldBinder, FollowsAFieldAsItChanges) {
    SearchModel model;
    SearchWindow window(model);
    QTest::keyClicks(window.filter, QStringLiteral("ab"));
    EXPECT_EQ(model.filter, QStringLiteral("ab"));
    EXPECT_EQ(model.listed, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
    EXPECT_EQ(window.commands, 2);

    model.filter = QStringLiteral("xyz");
    window.binder->show();
    EXPECT_EQ(window.filter->text(), QStringLiteral("xyz"));
    EXPECT_EQ(model.listed.size(), 2);
    EXPECT_EQ(window.commands, 2);
    // Fields without the rule wait for read(): the box ticked is not the model's yet.
    window.remember->setChecked(true);
    EXPECT_FALSE(model.remember);
}

// Which losses of the focus count as leaving: the operator's always; a message
// or another window taking it only for a field left on any focus out.
TEST(FieldBinder, LeftOnAnyFocusOutOnlyWhereDeclared) {
    struct Case {
        Qt::FocusReason reason;
        bool anyFocusOutField; // the remembered option, else a plain field
        bool left;
    };
    const Case cases[] = {
        {Qt::TabFocusReason, false, true},           {Qt::TabFocusReason, true, true},
        {Qt::ActiveWindowFocusReason, false, false}, {Qt::ActiveWindowFocusReason, true, true},
        {Qt::PopupFocusReason, false, false},        {Qt::PopupFocusReason, true, true},
    };
    for (const Case& c : cases) {
        SearchModel model;
        SearchWindow window(model);
        QWidget* field = c.anyFocusOutField ? static_cast<QWidget*>(window.remember)
                                            : static_cast<QWidget*>(window.other);
        window.remember->setChecked(true);
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(field, &out);
        EXPECT_EQ(model.remembered, c.left ? 1 : 0)
            << "reason " << c.reason << (c.anyFocusOutField ? " option" : " field");
        // The binder read the window before the rule ran.
        EXPECT_EQ(model.remember, c.left);
    }
}

} // namespace
} // namespace velmora
