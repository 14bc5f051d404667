#include "tests/support/recording_desktop_services.h"

namespace quorvel::widgets {

namespace {

// T is deduced from both parameters, so whenEmpty must have exactly the queue's element type;
// pickFont therefore passes an empty optional font and not std::nullopt.
template <typename T>
T takeFront(std::deque<T>& queue, T whenEmpty) {
    if (queue.empty()) {
        return whenEmpty;
    }
    // Moved out first, because pop_front destroys the element.
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
}

}  // namespace

// A fixed moment, so that a test that never sets the clock is still repeatable.
RecordingDesktopServices::RecordingDesktopServices()
    : now_(QDate(2024, 1, 15), QTime(10, 30, 0)), logOnName_(QStringLiteral("tester")) {}

void RecordingDesktopServices::record(const QString& name, const QStringList& arguments) {
    calls_.append(DesktopCall{name, arguments});
}

// Returns copies, which stay valid after clearCalls().
QList<DesktopCall> RecordingDesktopServices::callsNamed(const QString& name) const {
    QList<DesktopCall> result;
    for (const DesktopCall& call : calls_) {
        if (call.name == name) {
            result.append(call);
        }
    }
    return result;
}

bool RecordingDesktopServices::openUrl(const QString& url) {
    record(QStringLiteral("openUrl"), {url});
    return launchSucceeds_;
}

bool RecordingDesktopServices::openFile(const QString& path) {
    record(QStringLiteral("openFile"), {path});
    return launchSucceeds_;
}

bool RecordingDesktopServices::startProgram(const QString& program, const QStringList& arguments) {
    // The program comes first in the list, so gedit with one file is recorded as two arguments.
    record(QStringLiteral("startProgram"), QStringList{program} + arguments);
    return launchSucceeds_;
}

void RecordingDesktopServices::showInformation(QWidget*, const QString& title,
                                               const QString& text) {
    record(QStringLiteral("showInformation"), {title, text});
}

void RecordingDesktopServices::showError(QWidget*, const QString& title, const QString& text) {
    record(QStringLiteral("showError"), {title, text});
}

bool RecordingDesktopServices::confirm(QWidget*, const QString& title, const QString& text,
                                       const QString& detail, DefaultAnswer defaultAnswer) {
    QStringList arguments{title, text};
    if (!detail.isEmpty() || defaultAnswer != DefaultAnswer::Yes) {
        arguments << detail
                  << QString::fromLatin1(defaultAnswer == DefaultAnswer::No ? "No" : "Yes");
    }
    record(QStringLiteral("confirm"), arguments);
    return takeFront(confirmations_, false);
}

QString RecordingDesktopServices::openFileName(QWidget*, const QString& caption,
                                               const QString& folder, const QString& filter,
                                               OpenedName names) {
    QStringList arguments{caption, folder, filter};
    if (names == OpenedName::ExistingOrNew) {
        arguments << QStringLiteral("ExistingOrNew");
    }
    record(QStringLiteral("openFileName"), arguments);
    return takeFront(openFileNames_, QString());
}

QString RecordingDesktopServices::saveFileName(QWidget*, const QString& caption,
                                               const QString& folder, const QString& filter) {
    record(QStringLiteral("saveFileName"), {caption, folder, filter});
    return takeFront(saveFileNames_, QString());
}

QColor RecordingDesktopServices::pickColour(QWidget*, const QColor& initial) {
    // An invalid QColor would name itself "#000000", the same as black, so it is recorded as empty
    // text instead.
    record(QStringLiteral("pickColour"), {initial.isValid() ? initial.name() : QString()});
    return takeFront(colours_, QColor());
}

std::optional<QFont> RecordingDesktopServices::pickFont(QWidget*, const QFont& initial) {
    // Only the family is kept, so calls that differ in size or style look the same.
    record(QStringLiteral("pickFont"), {initial.family()});
    return takeFront(fonts_, std::optional<QFont>());
}

QDateTime RecordingDesktopServices::now() const {
    return now_;
}

QString RecordingDesktopServices::logOnName() const {
    return logOnName_;
}

bool RecordingDesktopServices::isAdministrator() const {
    return administrator_;
}

}  // namespace quorvel::widgets
