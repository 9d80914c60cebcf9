// SPDX-License-Identifier: GPL-3.0-or-later
// The application's style: the platform's own, with a dotted focus
// rectangle inside a push button that has the keyboard focus, as Windows
// draws it. Without it a focused button looks like a merely default one.
#ifndef KROAZER_FOCUS_STYLE_H
#define KROAZER_FOCUS_STYLE_H

#include <QProxyStyle>

class FocusStyle : public QProxyStyle
{
    Q_OBJECT

public:
    using QProxyStyle::QProxyStyle;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget = nullptr) const override;
};

#endif
