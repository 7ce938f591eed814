// Opens the program's open dialog on a folder, under the programs'
// application object, and prints the size, type and date it lists for one
// file of it, one a line. With "widths" after the file's name, the dialog
// then shows its details as a user switches to them, and one line per column
// of size, type and date says whether the column holds its caption and the
// text of every file whole: "<caption> ok", or what it is short of.
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

#include "platform/ui/PelkoApplication.h"
#include "platform/ui/QtDialogs.h"

namespace {

// The dialog's texts for the file named, once the folder has been read.
QStringList Details(const QFileDialog& dialog, const QString& name) {
    const auto* view = dialog.findChild<QTreeView*>();
    if (view == nullptr) return {};
    const QAbstractItemModel* model = view->model();
    const QModelIndex folder = view->rootIndex();
    for (int row = 0; row < model->rowCount(folder); ++row) {
        if (model->index(row, 0, folder).data().toString() != name) continue;
        QStringList texts;
        for (int column = 1; column <= 3; ++column) texts << model->index(row, column, folder).data().toString();
        if (!texts.contains(QString())) return texts;
    }
    return {};
}

// Per column, the width its caption and each file's text need as the view
// draws them, against the width it has.
QStringList Widths(QTreeView& view) {
    const QAbstractItemModel* model = view.model();
    const QModelIndex folder = view.rootIndex();
    QStyleOptionViewItem option;
    option.initFrom(&view);
    QStringList lines;
    for (int column = 1; column <= 3; ++column) {
        const QString caption = model->headerData(column, Qt::Horizontal).toString();
        int needed = view.header()->sectionSizeHint(column);
        QString widest = caption;
        for (int row = 0; row < model->rowCount(folder); ++row) {
            const QModelIndex index = model->index(row, column, folder);
            const int width = view.itemDelegateForIndex(index)->sizeHint(option, index).width();
            if (width > needed) widest = index.data().toString();
            needed = std::max(needed, width);
        }
        const int has = view.header()->sectionSize(column);
        lines << (has >= needed ? caption + " ok"
                                : QStringLiteral("%1 %2 < %3 (\"%4\")").arg(caption).arg(has).arg(needed).arg(widest));
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    platform::PelkoApplication app(argc, argv, "Pelko32");
    if (argc != 3 && argc != 4) return 2;
    const QString name = QString::fromLocal8Bit(argv[2]);
    const bool widths = argc == 4 && QByteArray(argv[3]) == "widths";
    QStringList details;
    QStringList lines;
    int turns = 0;
    int detailTurns = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        if (details.isEmpty()) details = Details(*dialog, name);
        if (details.isEmpty() && ++turns <= 1000) return;
        if (widths && !details.isEmpty()) {
            // The details as a user asks for them, then a few turns of the
            // event loop to show them.
            dialog->setViewMode(QFileDialog::Detail);
            if (++detailTurns < 20) return;
            lines = Widths(*dialog->findChild<QTreeView*>());
        }
        dialog->reject();
    });
    poll.start(10);
    platform::FileDialogRequest request;
    request.title = "Öffnen";
    request.initialDir = argv[1];
    platform::QtDialogs(platform::Program::Main).OpenFileDialog(request);
    for (const QString& text : details + lines) std::printf("%s\n", text.toUtf8().constData());
    return details.isEmpty() ? 1 : 0;
}
