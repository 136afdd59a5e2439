#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

struct OpenPanelOptions
{
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    bool allowsMultipleSelection = false;
    // Where the panel starts; empty: the process's current folder.
    QString directory;
    // Title of the confirm button; empty: the platform's own.
    QString prompt;
    // Text shown above the file list; empty: none.
    QString message;
    // Which entries the user may confirm; unset: every entry.
    std::function<bool(const QString &path)> shouldEnable;
};

// The open panel: a modal file dialog that answers the chosen paths, or an
// empty list when the user cancels. Tests install a responder that answers in
// the user's place; the panel then never shows and the responder sees the
// options the caller asked for.
class OpenPanel
{
public:
    using Responder = std::function<QStringList(const OpenPanelOptions &)>;

    static QStringList run(QWidget *parent, const OpenPanelOptions &options);
    // nullptr restores the real dialog.
    static void setResponder(Responder responder);
};
