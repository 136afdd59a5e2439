#include "platform/ui/OpenPanel.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>

namespace {

OpenPanel::Responder &responder()
{
    static OpenPanel::Responder instance;
    return instance;
}

// QFileDialog can choose files or folders, not both, and not several folders;
// this one lets its views select what the options allow and confirms the
// selection as it stands instead of stepping into a chosen folder. Entries the
// options refuse cannot be confirmed.
class PanelDialog : public QFileDialog
{
public:
    PanelDialog(QWidget *parent, const OpenPanelOptions &options)
        : QFileDialog(parent)
        , m_options(options)
    {
        setOption(QFileDialog::DontUseNativeDialog, true);
        setAcceptMode(QFileDialog::AcceptOpen);
        setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
        if (!options.directory.isEmpty())
            setDirectory(options.directory);
        if (!options.prompt.isEmpty())
            setLabelText(QFileDialog::Accept, options.prompt);
        if (!options.message.isEmpty())
            setWindowTitle(options.message);

        if (options.canChooseDirectories && !options.canChooseFiles) {
            setFileMode(QFileDialog::Directory);
            setOption(QFileDialog::ShowDirsOnly, true);
        } else {
            setFileMode(options.allowsMultipleSelection ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        }
        const auto mode = options.allowsMultipleSelection ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
        for (QAbstractItemView *view : findChildren<QAbstractItemView *>(QString(), Qt::FindChildrenRecursively)) {
            if (view->objectName() == QLatin1String("listView") || view->objectName() == QLatin1String("treeView")) {
                view->setSelectionMode(mode);
                m_views.append(view);
            }
        }
    }

    QStringList chosen() const { return m_chosen; }

    void accept() override
    {
        const QStringList paths = chosenPaths();
        if (!paths.isEmpty() && allAllowed(paths)) {
            m_chosen = paths;
            QDialog::accept();
            return;
        }
        // Nothing the options allow: behave as the plain dialog (step into a folder, ...).
        if (paths.size() == 1 && QFileInfo(paths.first()).isDir())
            setDirectory(paths.first());
    }

private:
    // In folder mode QFileDialog answers one folder only; read a wider
    // selection from the view itself.
    QStringList chosenPaths() const
    {
        if (m_options.allowsMultipleSelection) {
            // The list and detail views share one selection.
            if (!m_views.isEmpty() && m_views.first()->selectionModel()) {
                QStringList paths;
                for (const QModelIndex &index : m_views.first()->selectionModel()->selectedIndexes()) {
                    if (index.column() == 0)
                        paths.append(index.data(QFileSystemModel::FilePathRole).toString());
                }
                if (paths.size() > 1)
                    return paths;
            }
        }
        return selectedFiles();
    }

    bool allAllowed(const QStringList &paths) const
    {
        if (paths.size() > 1 && !m_options.allowsMultipleSelection)
            return false;
        for (const QString &path : paths) {
            const QFileInfo info(path);
            if (!info.exists())
                return false;
            if (info.isDir() ? !m_options.canChooseDirectories : !m_options.canChooseFiles)
                return false;
            if (m_options.shouldEnable && !m_options.shouldEnable(info.absoluteFilePath()))
                return false;
        }
        return true;
    }

    OpenPanelOptions m_options;
    QStringList m_chosen;
    QList<QAbstractItemView *> m_views;
};

} // namespace

QStringList OpenPanel::run(QWidget *parent, const OpenPanelOptions &options)
{
    if (responder())
        return responder()(options);
    PanelDialog dialog(parent, options);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.chosen();
}

void OpenPanel::setResponder(Responder responder)
{
    ::responder() = std::move(responder);
}
