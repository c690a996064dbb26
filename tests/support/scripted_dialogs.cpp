/*
 * Implements the scripted operator: every dialog call records what it showed or asked, then takes
 * the next answer from its own queue. A call with no answer queued fails the test and returns an
 * empty or negative result. The take methods swap their lists out, so the test reads each record
 * once. At destruction, unread messages, unused answers and unchecked screen requests all turn
 * into test failures.
 */
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace velmora::test {

// Each message still stored here was never taken by the test and is reported on its own, with its
// title and text.
ScriptedDialogs::~ScriptedDialogs() {
    for (const Message& m : messages_) {
        ADD_FAILURE() << "message not checked by the test: [" << m.title.toStdString() << "] "
                      << m.text.toStdString();
    }
    EXPECT_TRUE(asks_.empty()) << "scripted yes/no answers left over";
    EXPECT_TRUE(prompts_.empty()) << "scripted prompt answers left over";
    EXPECT_TRUE(files_.empty()) << "scripted file choices left over";
    EXPECT_TRUE(folders_.empty()) << "scripted folder choices left over";
    EXPECT_TRUE(picks_.empty()) << "scripted picks left over";
    EXPECT_TRUE(screens_.empty()) << "scripted screens left over";
    EXPECT_TRUE(screenRequests_.empty()) << "screens opened but not checked by the test";
    EXPECT_TRUE(cancelWaits_.empty()) << "scripted cancelled waits left over";
}

void ScriptedDialogs::tell(const QString& message, const QString& title, MessageIcon icon) {
    messages_.append({message, title, icon});
}

// A queued cancel is used up by one wait. The result is Done if the condition already holds and
// Cancelled otherwise; with no cancel queued, the base class polls for real.
WaitEnd ScriptedDialogs::waitUntil(const QString& message, const QString& title,
                                   const std::function<bool()>& done, int timeoutMs, int pollMs) {
    waits_ << message;
    if (!cancelWaits_.empty()) {
        cancelWaits_.pop_front();
        return done() ? WaitEnd::Done : WaitEnd::Cancelled;
    }
    return Dialogs::waitUntil(message, title, done, timeoutMs, pollMs);
}

// The default answer is ignored; with nothing scripted, the question is answered no.
bool ScriptedDialogs::ask(const QString& question, const QString& title, bool) {
    questions_ << question;
    if (asks_.empty()) {
        ADD_FAILURE() << "unexpected question: [" << title.toStdString() << "] "
                      << question.toStdString();
        return false;
    }
    const bool answer = asks_.front();
    asks_.pop_front();
    return answer;
}

// The meanwhile action runs before the answer is returned, so a change made by another workstation
// lands while the prompt is still open.
std::optional<QString> ScriptedDialogs::prompt(const QString& question, const QString& title,
                                               const QString&) {
    questions_ << question;
    if (prompts_.empty()) {
        ADD_FAILURE() << "unexpected prompt: [" << title.toStdString() << "] "
                      << question.toStdString();
        return std::nullopt;
    }
    const PromptAnswer answer = prompts_.front();
    prompts_.pop_front();
    if (answer.meanwhile) {
        answer.meanwhile();
    }
    if (answer.cancelled) {
        return std::nullopt;
    }
    return answer.text;
}

QString ScriptedDialogs::chooseFile(const QString& title, const QString&, const QString&) {
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected file chooser: " << title.toStdString();
        return {};
    }
    const QString path = files_.front();
    files_.pop_front();
    return path;
}

QString ScriptedDialogs::chooseFolder(const QString& title, const QString&) {
    if (folders_.empty()) {
        ADD_FAILURE() << "unexpected folder chooser: " << title.toStdString();
        return {};
    }
    const QString path = folders_.front();
    folders_.pop_front();
    return path;
}

// The request is recorded even when no pick is scripted, so a test can still see which picker was
// opened.
PickResult ScriptedDialogs::pick(const PickRequest& request) {
    pickRequests_.append(request);
    if (picks_.empty()) {
        ADD_FAILURE() << "unexpected picker, " << request.lookupKind;
        return {};
    }
    const PickResult result = picks_.front();
    picks_.pop_front();
    return result;
}

// The action is removed from the queue before it runs, so a screen that the action opens itself
// takes the next queued action.
ScreenResult ScriptedDialogs::openScreen(const ScreenRequest& request) {
    screenRequests_.append(request);
    if (screens_.empty()) {
        ADD_FAILURE() << "unexpected screen: " << request.name();
        return {};
    }
    auto screen = std::move(screens_.front());
    screens_.pop_front();
    return screen(request);
}

// Swapping leaves the list empty, which clears the destructor's check for unchecked screens.
QList<ScreenRequest> ScriptedDialogs::takeScreenRequests() {
    QList<ScreenRequest> out;
    out.swap(screenRequests_);
    return out;
}

QList<PickRequest> ScriptedDialogs::takePickRequests() {
    QList<PickRequest> out;
    out.swap(pickRequests_);
    return out;
}

QList<ScriptedDialogs::Message> ScriptedDialogs::takeMessages() {
    QList<Message> out;
    out.swap(messages_);
    return out;
}

// Goes through takeMessages, so the messages count as read.
QStringList ScriptedDialogs::takeTexts() {
    QStringList out;
    for (const Message& m : takeMessages()) {
        out << m.text;
    }
    return out;
}

QStringList ScriptedDialogs::takeQuestions() {
    QStringList out;
    out.swap(questions_);
    return out;
}

} // namespace velmora::test
