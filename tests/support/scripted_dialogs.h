#pragma once

#include "frame/dialogs.h"
#include "support/qt_printers.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>

namespace velmora::test {

// The operator of a test: answers from queues and records every message. A
// question without a scripted answer fails the test; every message shown must
// be read by the test (takeMessages) before the end.
class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
    };

    ~ScriptedDialogs() override;

    void tell(const QString& message, const QString& title, MessageIcon icon) override;
    bool ask(const QString& question, const QString& title, bool defaultYes) override;
    std::optional<QString> prompt(const QString& question, const QString& title,
                                  const QString& initial) override;
    QString chooseFile(const QString& title, const QString& startDir,
                       const QString& filters) override;
    QString chooseFolder(const QString& title, const QString& startDir) override;
    PickResult pick(const PickRequest& request) override;
    // Records the request; the screen "closes" with the scripted result, or
    // runs the scripted action when one is queued (a nested screen model).
    ScreenResult openScreen(const ScreenRequest& request) override;
    // Every screen is there unless the test says otherwise.
    // Waits for real (polling) unless the test said the operator cancels.
    WaitEnd waitUntil(const QString& message, const QString& title,
                      const std::function<bool()>& done, int timeoutMs, int pollMs) override;
    // The operator presses "Annulla" in the next wait, unless it is over at once.
    void cancelNextWait() { cancelWaits_.push_back(true); }
    // The messages of the waits shown, in order.
    QStringList takeWaits() { return std::exchange(waits_, {}); }

    void answerAsk(bool yes) { asks_.push_back(yes); }
    // An empty optional: the operator cancels the prompt.
    // meanwhile: what another workstation does while the operator types.
    void answerPrompt(const std::optional<QString>& answer, std::function<void()> meanwhile = {}) {
        prompts_.push_back(
            {!answer.has_value(), answer ? *answer : QString(), std::move(meanwhile)});
    }
    void answerFile(const QString& path) { files_.push_back(path); }
    // The next folder chooser hands this back ("" : cancelled).
    void answerFolder(const QString& path) { folders_.push_back(path); }
    // The next picker opened hands this back (an empty value: nothing chosen).
    void answerPick(const QString& value, const QString& description = {}) {
        picks_.push_back({value, description});
    }
    // The pickers opened, in order.
    QList<PickRequest> takePickRequests();
    // The next screen opened runs this and hands back its result.
    void answerScreen(std::function<ScreenResult(const ScreenRequest&)> screen) {
        screens_.push_back(std::move(screen));
    }
    // The screens opened, in order.
    QList<ScreenRequest> takeScreenRequests();

    // The messages shown since the last call, in order.
    QList<Message> takeMessages();
    // The texts only.
    QStringList takeTexts();
    // Questions and prompts asked, in order.
    QStringList takeQuestions();

private:
    QList<Message> messages_;
    QStringList questions_;
    std::deque<bool> asks_;
    // Kept as plain values, never as optionals: GCC 12 at -O3 takes the
    // storage of an empty optional<QString> for uninitialised when it is copied.
    struct PromptAnswer {
        bool cancelled = false;
        QString text;
        std::function<void()> meanwhile;
    };
    std::deque<PromptAnswer> prompts_;
    std::deque<QString> files_;
    std::deque<QString> folders_;
    std::deque<PickResult> picks_;
    QList<PickRequest> pickRequests_;
    std::deque<std::function<ScreenResult(const ScreenRequest&)>> screens_;
    QList<ScreenRequest> screenRequests_;
    std::deque<bool> cancelWaits_;
    QStringList waits_;
};

// The request of a screen opened, as its own struct: a failure of the test,
// and an empty request, when another screen was opened.
template <class Request> Request requestOf(const ScreenRequest& opened) {
    if (const Request* request = opened.as<Request>()) {
        return *request;
    }
    ADD_FAILURE() << "opened " << opened.name() << ", not " << Request::kScreenName;
    return {};
}

} // namespace velmora::test
