// Kelmora: the folder list of the Save window.
#include "ui/folderlist.h"

#include <QDir>
#include <QRegularExpression>
#include <QStyle>

#include <filesystem>
#include <system_error>

#include "ui/nativepath.h"
#include "ui/systemtext.h"

folderlist::folderlist(QWidget* parent)
    : QListWidget(parent)
{
    connect(this, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { setpath(item->data(Qt::UserRole).toString()); });
}

QString folderlist::path() const
{
    return path_;
}

void folderlist::setpath(const QString& folder)
{
    if (const QString problem = folderproblem(folder); !problem.isEmpty()) {
        emit failed(folder, problem);
        return;
    }
    QDir dir(QDir::cleanPath(QDir::fromNativeSeparators(folder)));
    path_ = nativefolder(dir.absolutePath());

    QList<QDir> chain{dir};
    for (QDir up = dir; up.cdUp();)
        chain.prepend(up);

    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    int depth = 0;
    for (const QDir& step : chain) {
        const QString name = step.isRoot() ? nativefolder(step.absolutePath()) : step.dirName();
        auto* item = new QListWidgetItem(open, QString(2 * depth++, ' ') + name, this);
        item->setData(Qt::UserRole, nativefolder(step.absolutePath()));
    }
    setCurrentRow(count() - 1);

    QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortlikedialogs(subfolders);
    for (const QString& name : subfolders) {
        auto* item = new QListWidgetItem(closed, QString(2 * depth, ' ') + name, this);
        item->setData(Qt::UserRole, QDir::toNativeSeparators(dir.filePath(name)));
    }
    emit pathchanged();
}

QString folderproblem(const QString& folder)
{
    std::error_code error;
    std::filesystem::directory_iterator listing(std::filesystem::path(folder.toStdU16String()), error);
    return error ? fromcodepage(error.message()) : QString();
}

namespace {

// Runs of digits compare by their value ("9" before "10"), everything else
// ignoring case; this does not depend on the locale's collation being there.
bool naturallybefore(const QString& a, const QString& b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype starta = i;
            const qsizetype startb = j;
            while (i < a.size() && a[i].isDigit())
                ++i;
            while (j < b.size() && b[j].isDigit())
                ++j;
            const QString numbera = a.mid(starta, i - starta).remove(QRegularExpression("^0+(?=.)"));
            const QString numberb = b.mid(startb, j - startb).remove(QRegularExpression("^0+(?=.)"));
            if (numbera.size() != numberb.size())
                return numbera.size() < numberb.size();
            if (const int order = numbera.compare(numberb); order != 0)
                return order < 0;
            continue;
        }
        if (const int order = QString::compare(a[i], b[j], Qt::CaseInsensitive); order != 0)
            return order < 0;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}

} // namespace

void sortlikedialogs(QStringList& names)
{
    std::sort(names.begin(), names.end(), naturallybefore);
}
