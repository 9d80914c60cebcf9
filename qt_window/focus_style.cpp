// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_style.h"

#include <QPainter>
#include <QPen>
#include <QStyleOption>

// Lets the base style draw the control, then adds a dotted rectangle on top when it is a focused
// push button.
void FocusStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !(option->state & State_HasFocus))
        return;
    // Four pixels in from the frame, on the button's face.
    const QRect rectangle = option->rect.adjusted(4, 4, -5, -5);
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::ButtonText), 1, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    // The outline reaches one pixel past the rectangle's size: a button 80 wide gets columns 4 to
    // 75, four free on each side.
    painter->drawRect(rectangle);
    painter->restore();
}
