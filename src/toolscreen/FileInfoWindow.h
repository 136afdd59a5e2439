#pragma once

#include <QDialog>

class QLabel;

// The information window of a found item: its name and icon, kind, size,
// where it is and when it was last changed, read from the disk when shown.
class FileInfoWindow : public QDialog
{
    Q_OBJECT
public:
    explicit FileInfoWindow(const QString &path, QWidget *parent = nullptr);

    QString path() const { return m_path; }
    // The value shown for a field ("Kind", "Size", "Where", "Modified").
    QString valueOf(const QString &field) const;

    // Opens (or brings forward) the one window of the path.
    static FileInfoWindow *showInfo(const QString &path, QWidget *parent);

private:
    void addField(const QString &field, const QString &value);

    QString m_path;
    QList<QPair<QString, QLabel *>> m_fields;
};
