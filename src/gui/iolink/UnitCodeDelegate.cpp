/*
 * Displays a Unit Code cell's value through unitCodeDisplay and edits it with a UnitCodePicker.
 * Data passes between picker and model as a string through setValue and value(). Any other editor
 * type falls back to QStyledItemDelegate.
 */
#include "gui/iolink/UnitCodeDelegate.h"

#include "core/iolink/Units.h"
#include "gui/iolink/UnitCodePicker.h"

QString UnitCodeDelegate::displayText(const QVariant& value, const QLocale&) const
{
    return unitCodeDisplay(value.toString());
}

QWidget* UnitCodeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    return new UnitCodePicker(parent);
}

void UnitCodeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* picker = qobject_cast<UnitCodePicker*>(editor))
        picker->setValue(index.data(Qt::EditRole).toString());
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void UnitCodeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    // value() gives the code of a listed entry and otherwise the typed text, so free text is
    // stored unchanged.
    if (auto* picker = qobject_cast<UnitCodePicker*>(editor))
        model->setData(index, picker->value(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}
