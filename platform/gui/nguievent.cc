/*
 * Stores the sender as a reference and hands it out unchecked, so callers must test for null.
 */
#include "gui/nguievent.h"
#include "gui/nguiwidget.h"

nGuiEvent::nGuiEvent(nGuiWidget* sender, Type eventType) : widget(sender), type(eventType)
{
}

nGuiWidget* nGuiEvent::GetWidget() const
{
    return widget.get_unsafe();
}
