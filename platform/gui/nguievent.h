#ifndef N_GUIEVENT_H
#define N_GUIEVENT_H
// A GUI event: the widget that sent it and its type. The sender is held by
// engine reference, so a sender that died reads null.
#include "kernel/nref.h"

class nGuiWidget;

class nGuiEvent
{
public:
    enum Type
    {
        Unknown = 0,
        ButtonUp = 2,
        Action = 10,
        SliderChanged = 13,
        SelectionDblClicked = 15,
        DialogCancel = 16,
        DialogOk = 17,
        DragBoxStarted = 21,
        DragBoxFinished = 22,
    };

    nGuiEvent(nGuiWidget* sender, Type eventType);
    nGuiWidget* GetWidget() const;
    Type GetType() const { return type; }

private:
    nRef<nGuiWidget> widget;
    Type type;
};

#endif
