#pragma once

#include <QComboBox>

class QStandardItemModel;

// An editor for a Unit Code cell: the standard units listed as "code
// abbreviation  name", found by any part of that text. The value stays the
// number: a unit picked gives its code, anything typed is kept as typed.
class UnitCodePicker : public QComboBox {
    Q_OBJECT
public:
    explicit UnitCodePicker(QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const;

    // The text a unit is listed with.
    static QString entryText(int code);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStandardItemModel* m_units;
};
