#include "platform/ui/AddressFields.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

namespace {

bool reachable(const QLineEdit* field)
{
    return field->isVisible() && field->isEnabled() && field->focusPolicy() != Qt::NoFocus;
}

}  // namespace

AddressFields::AddressFields(const std::array<QLineEdit*, 4>& fields, QObject* parent)
    : QObject(parent), m_fields(fields)
{
    for (QLineEdit* field : m_fields)
        field->installEventFilter(this);
}

QString AddressFields::text() const
{
    QStringList bytes;
    for (const QLineEdit* field : m_fields)
        bytes << field->text();
    return bytes.join(QLatin1Char('.'));
}

bool AddressFields::fillFrom(int first, const QString& dotted)
{
    static const QRegularExpression kDotted(QStringLiteral("^\\d{1,3}(\\.\\d{1,3}){0,3}$"));
    const QString t = dotted.trimmed();
    if (first < 0 || !kDotted.match(t).hasMatch())
        return false;
    const QStringList bytes = t.split(QLatin1Char('.'));
    if (first + bytes.size() > 4)
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QLineEdit* field = m_fields[static_cast<size_t>(first + i)];
        // Each byte as if typed: the field's own limit and validator decide.
        field->selectAll();
        field->insert(bytes[i]);
    }
    const int last = first + static_cast<int>(bytes.size()) - 1;
    enter(last, false);
    return true;
}

int AddressFields::indexOf(QObject* watched) const
{
    for (int i = 0; i < 4; ++i)
        if (m_fields[static_cast<size_t>(i)] == watched)
            return i;
    return -1;
}

void AddressFields::enter(int index, bool selectAll)
{
    QLineEdit* field = m_fields[static_cast<size_t>(index)];
    if (!reachable(field))
        return;
    field->setFocus(Qt::TabFocusReason);
    if (selectAll)
        field->selectAll();
    else
        field->end(false);
}

bool AddressFields::eventFilter(QObject* watched, QEvent* e)
{
    const int i = indexOf(watched);
    if (i < 0)
        return QObject::eventFilter(watched, e);
    QLineEdit* field = m_fields[static_cast<size_t>(i)];

    if (e->type() == QEvent::FocusIn) {
        // A click places the cursor after the focus arrives: select after it,
        // so that what is typed next replaces the byte in every case.
        if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason)
            QTimer::singleShot(0, field, &QLineEdit::selectAll);
        return false;
    }
    if (e->type() != QEvent::KeyPress)
        return false;

    auto* key = static_cast<QKeyEvent*>(e);
    if (key->matches(QKeySequence::Paste)) {
        // A whole address lands in all four bytes; anything else is pasted
        // as the field would.
        return fillFrom(i, QApplication::clipboard()->text());
    }
    const QString typed = key->text();
    if (typed == QLatin1String(".")) {
        if (i < 3) {
            enter(i + 1, true);
        } else if (m_next && reachable(m_next)) {
            m_next->setFocus(Qt::TabFocusReason);
            m_next->selectAll();
        }
        return true;
    }
    if (typed.size() > 1 && typed.contains(QLatin1Char('.'))) {
        // Text that is no address would only put dots into a byte.
        fillFrom(i, typed);
        return true;
    }
    if (key->key() == Qt::Key_Backspace && field->text().isEmpty() && i > 0) {
        enter(i - 1, false);
        return true;
    }
    return false;
}
