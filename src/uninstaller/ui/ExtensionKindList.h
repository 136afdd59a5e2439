#pragma once

#include <QListView>

class CountedListModel;

// The extensions screen's list of add-on kinds: one painted row per kind
// with its image and name, the chosen one lit. Rows are the kinds 0 to
// ExtensionShowVC::kindCount - 1.
class ExtensionKindList : public QListView
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 48;

    explicit ExtensionKindList(QWidget *parent = nullptr);
    ~ExtensionKindList() override;

    int count() const;
    int currentRow() const;
    // Chooses a row, as a click on it does; -1 chooses none.
    void setCurrentRow(int row);

signals:
    void currentRowChanged(int row);

private:
    CountedListModel *m_model;
};
