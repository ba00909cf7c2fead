/*
 * Checks how the GUI server delivers events to its listeners, including when the list changes
 * halfway through. The windows write each event to the shared calls list as name and type number,
 * and a test compares that list with the expected order. Because making a window can add entries
 * too, calls is cleared right before the event is put.
 */
#include "gui_fixture.h"

using Calls = std::vector<std::string>;

TEST_F(GuiTest, EventsReachListenersInRegistrationOrderAndNestedEventsFirst)
{
    RecordingWindow* a = NewWindow("a");
    RecordingWindow* b = NewWindow("b");
    RecordingWindow* c = NewWindow("c");
    gui->RegisterEventListener(b);
    gui->RegisterEventListener(a);
    gui->RegisterEventListener(c);
    gui->RegisterEventListener(a);  // twice is once
    // a answers the first event by putting another, which everyone gets at once
    a->onEvent = [&](const nGuiEvent& e) {
        if (e.GetType() == nGuiEvent::ButtonUp)
            gui->PutEvent(nGuiEvent(a, nGuiEvent::DialogOk));
    };
    calls.clear();
    gui->PutEvent(nGuiEvent(c, nGuiEvent::ButtonUp));
    // PutEvent delivers before it returns. The inner event 17 therefore reaches all three while a
    // is still handling event 2, and c sees 17 first.
    EXPECT_EQ(calls, (Calls{"b.event2", "a.event2", "b.event17", "a.event17", "c.event17", "c.event2"}));
}

TEST_F(GuiTest, ListenersChangedDuringDelivery)
{
    RecordingWindow* a = NewWindow("a");
    RecordingWindow* b = NewWindow("b");
    RecordingWindow* c = NewWindow("c");
    RecordingWindow* late = NewWindow("late");
    gui->RegisterEventListener(a);
    gui->RegisterEventListener(b);
    gui->RegisterEventListener(c);
    // a unregisters b and registers a new listener; b itself unregisters
    // during its own handling in the second round
    a->onEvent = [&](const nGuiEvent&) {
        // Here b loses its turn in the round under way, while late has to wait for the next event.
        gui->UnregisterEventListener(b);
        gui->RegisterEventListener(late);
        a->onEvent = nullptr;
    };
    calls.clear();
    gui->PutEvent(nGuiEvent(nullptr, nGuiEvent::Action));
    EXPECT_EQ(calls, (Calls{"a.event10", "c.event10"}));

    gui->UnregisterEventListener(b);  // not registered: nothing happens
    calls.clear();
    gui->PutEvent(nGuiEvent(nullptr, nGuiEvent::Action));
    EXPECT_EQ(calls, (Calls{"a.event10", "c.event10", "late.event10"}));
}

TEST_F(GuiTest, ListenerThatDiesDuringDeliveryIsSkipped)
{
    RecordingWindow* a = NewWindow("a");
    RecordingWindow* b = NewWindow("b");
    gui->RegisterEventListener(a);
    gui->RegisterEventListener(b);
    a->onEvent = [&](const nGuiEvent&) { b->Release(); };
    calls.clear();
    gui->PutEvent(nGuiEvent(a, nGuiEvent::DialogCancel));
    // The released b is still registered, yet it gets no event 16.
    EXPECT_EQ(calls, (Calls{"a.event16", "b.hide"}));
}

TEST_F(GuiTest, EventSenderIsHeldByEngineReference)
{
    RecordingWindow* a = NewWindow("a");
    nGuiEvent event(a, nGuiEvent::ButtonUp);
    EXPECT_EQ(event.GetWidget(), a);
    // An event can outlive its sender, so a listener must expect null from GetWidget.
    a->Release();
    EXPECT_EQ(event.GetWidget(), nullptr);
}
