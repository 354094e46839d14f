#include "gui/iolink/UnitCodePicker.h"

#include "core/iolink/Units.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

constexpr int kCodeRole = Qt::UserRole + 1;

QString listed(const UnitInfo& unit)
{
    QStringList parts {QString::number(unit.code)};
    if (!unit.abbreviation.isEmpty())
        parts << unit.abbreviation;
    parts << unit.name;
    return parts.join(QStringLiteral("  "));
}

}  // namespace

UnitCodePicker::UnitCodePicker(QWidget* parent) : QComboBox(parent), m_units(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("UnitCodePicker"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(16);
    for (const UnitInfo& unit : allUnits()) {
        auto* item = new QStandardItem(listed(unit));
        item->setData(unit.code, kCodeRole);
        m_units->appendRow(item);
    }
    setModel(m_units);

    // Typing any part of a line (a name, an abbreviation, digits) offers the
    // lines holding it; QComboBox's own completer matches only the start.
    auto* completer = new QCompleter(m_units, this);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(16);
    setCompleter(completer);
    setCurrentIndex(-1);
    // Tab belongs to the table: as a cell editor, the picker itself must see
    // it, not its line edit, which would only move the focus away.
    lineEdit()->installEventFilter(this);
}

bool UnitCodePicker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
            const int key = k->key();
            const Qt::KeyboardModifiers modifiers = k->modifiers();
            // The list offered while typing closes first and hands the focus
            // back to the line edit; the Tab follows once that is done, so
            // that the next cell's editor keeps the focus.
            const bool listShown = completer() && completer()->popup()->isVisible();
            if (listShown)
                completer()->popup()->hide();
            const auto forward = [this, key, modifiers] {
                QKeyEvent tab(QEvent::KeyPress, key, modifiers);
                QCoreApplication::sendEvent(this, &tab);
            };
            if (listShown)
                QMetaObject::invokeMethod(this, forward, Qt::QueuedConnection);
            else
                forward();
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void UnitCodePicker::setValue(const QString& value)
{
    setCurrentIndex(-1);
    setEditText(value);
}

QString UnitCodePicker::value() const
{
    const QString text = currentText();
    const QList<QStandardItem*> found = m_units->findItems(text, Qt::MatchExactly);
    if (!found.isEmpty())
        return QString::number(found.first()->data(kCodeRole).toInt());
    return text;
}

QString UnitCodePicker::entryText(int code)
{
    const UnitInfo* unit = findUnit(code);
    return unit ? listed(*unit) : QString();
}
