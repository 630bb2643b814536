// Kelmora: questions to folders and drives, asked away from the window's thread.
#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

// A floppy drive spins up and a network drive reconnects well within this.
inline constexpr std::chrono::milliseconds answertime = std::chrono::seconds(3);
// What the window waits for an answer before it goes on without it: well within the tenth of a
// second in which a window must answer, and longer than a local folder takes.
inline constexpr std::chrono::milliseconds blink = std::chrono::milliseconds(40);

// Asks the system about a folder on a thread of its own, which a network share or FUSE volume that
// never answers keeps for good: the window goes on meanwhile. An answer within a blink is taken
// before ask() returns, a later one through the event loop; after answertime the question goes
// unanswered, and the drive that holds the folder is silent from then on: no later question about a
// folder on it is asked while the asker lives (while its window is open), and each is told so at
// once. Only the last question asked counts: an earlier one still waiting is dropped unheard, unless
// it is about the same folder, which goes on waiting.
class folderasker : public QObject {
    Q_OBJECT

public:
    // Takes an answer in, on the window's thread.
    using answer = std::function<void()>;
    // Asks the system, away from the window's thread, and gives what to do with its answer.
    using question = std::function<answer()>;
    using unanswered = std::function<void(const QString& reason)>;

    explicit folderasker(QObject* parent = nullptr);

    // Asks `asking` about `folder` (in Qt's form, absolute); `missed` runs instead, with the reason,
    // when it does not answer in time or its drive did not before.
    void ask(const QString& folder, question asking, unanswered missed);
    // Whether a question is still waiting for its answer.
    bool waiting() const;
    // Whether the drive that holds `folder` did not answer before, so that a question about it is not asked.
    bool silent(const QString& folder) const;
    // From now on this asker and `other` share what they found silent, both ways.
    void sharesilence(folderasker& other);

private:
    void drop();

    std::shared_ptr<QSet<QString>> silent_ = std::make_shared<QSet<QString>>();
    // The question waiting, if any.
    QPointer<QObject> pending_;
    QTimer waiting_;
    QString folder_;
    QString drive_;
    unanswered missed_;
};
