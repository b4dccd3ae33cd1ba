// Kit events: subscriptions, bubbling to the host's event map, and the notify
// center's delivery on the UI thread from any thread.
#include "platform_soui/KitTest.h"

#include "platform/soui/SHostDialog.h"
#include "platform/soui/SNotifyCenter.h"
#include "platform/soui/StockEvents.h"

#include <set>
#include <thread>

namespace {

using namespace SOUI;

// Carries the number of the firing thread and a running number within it, so the pair tells each
// event from the others when a test looks for losses and duplicates.
class CountEvent : public EventArgs {
public:
    static constexpr int EventID = 10020001;
    CountEvent(SObject* sender, int thread, int sequence)
        : EventArgs(sender, EventID, L"on_event_thread"), thread(thread), sequence(sequence)
    {
    }
    int thread;
    int sequence;
};

// Counts calls and answers with take, where true claims the event. Subscribers built separately
// from the same method and object count as equal, which the tests use to provoke duplicates and to
// unregister with a newly built one.
class Receiver {
public:
    bool OnEvent(EventArgs* evt)
    {
        ++calls;
        return take;
    }
    int calls = 0;
    bool take = true;
};

class EventTest : public KitTest {
protected:
    void SetUp() override
    {
        KitTest::SetUp();
        Resource("LAYOUT", "BUTTONS",
                 "<SOUI width='300' height='200'><root>"
                 "<imgbtn name='btn_ok' id='1' pos='10,150,90,180' text='OK'/>"
                 "<imgbtn name='btn_other' id='7' pos='100,150,180,180' text='Other'/>"
                 "</root></SOUI>");
        Load();
    }
};

TEST_F(EventTest, SubscribingTheSameHandlerTwiceGivesOneCall)
{
    SWindow window;
    Receiver receiver;
    EXPECT_TRUE(window.subscribeEvent(EventCmd::EventID, SSubscriber(&Receiver::OnEvent, &receiver)));
    EXPECT_FALSE(window.subscribeEvent(EventCmd::EventID, SSubscriber(&Receiver::OnEvent, &receiver)));
    int lambdaCalls = 0;
    // The comma operator counts the call and then returns false, so this handler does not claim
    // the event. Both counters must reach 1 although the receiver does claim it.
    window.subscribeEvent(EventCmd::EventID, SSubscriber([&](EventArgs*) { return ++lambdaCalls, false; }));
    EXPECT_FALSE(window.subscribeEvent(12345, SSubscriber(&Receiver::OnEvent, &receiver)))
        << "an event the window does not declare";
    window.FireCommand();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(lambdaCalls, 1);
}

TEST_F(EventTest, UnhandledEventsBubbleToTheEventMapAndHandledOnesStop)
{
    auto host = Show("LAYOUT:BUTTONS");
    ASSERT_NE(host, nullptr);
    SWindow* ok = host->FindChildByName(L"btn_ok");
    // The host leaves takeEvents false, but it records the event before answering, so the bubbling
    // shows up in events.
    ok->FireCommand();
    ASSERT_EQ(host->events.size(), 1u);
    EXPECT_EQ(host->events[0].first, EventCmd::EventID);
    EXPECT_EQ(host->events[0].second, L"btn_ok");

    Receiver receiver;
    // The receiver returns true, so the second command ends at the button and the host's list
    // stays at one entry.
    ok->subscribeEvent(EventCmd::EventID, SSubscriber(&Receiver::OnEvent, &receiver));
    ok->FireCommand();
    EXPECT_EQ(receiver.calls, 1);
    EXPECT_EQ(host->events.size(), 1u) << "a taken event stops at the control";
}

class NotifyCenterTest : public EventTest {
protected:
    void SetUp() override
    {
        EventTest::SetUp();
        center = std::make_unique<SNotifyCenter>();
        // This map sees whatever the center delivers, so the cast picks out CountEvent and passes
        // over other types. uiThread is sticky: one call on a wrong thread leaves it false for the
        // rest of the test.
        center->RegisterEventMap(SSubscriber([this](EventArgs* evt) {
            uiThread = uiThread && IsUiThread();
            if (auto* counted = dynamic_cast<CountEvent*>(evt))
                received.push_back({counted->thread, counted->sequence});
            return true;
        }));
        // The center delivers declared events, so without this line nothing fired in these tests
        // would arrive. It is declared without a map, which keeps it apart from the declarations
        // that belong to one.
        center->addEvent(CountEvent::EventID, L"on_event_thread");
    }
    void TearDown() override
    {
        // The center goes before the base TearDown, whose final pump then runs without it.
        center.reset();
        EventTest::TearDown();
    }
    void FireFromWorker(int thread, int count)
    {
        std::thread worker([this, thread, count] {
            for (int i = 0; i < count; ++i)
                center->FireEventAsync(std::make_shared<CountEvent>(nullptr, thread, i));
        });
        // Joining means that all events have been fired when the call returns. The UI thread is
        // blocked meanwhile, so none can have been delivered there, and FireEventAsync must not
        // wait for delivery or the two would lock up.
        worker.join();
    }

    std::unique_ptr<SNotifyCenter> center;
    std::vector<std::pair<int, int>> received;
    bool uiThread = true;
};

TEST_F(NotifyCenterTest, AnEventFiredOnAWorkerArrivesOnTheUiThread)
{
    FireFromWorker(0, 1);
    EXPECT_TRUE(received.empty()) << "nothing before the UI thread looks";
    PumpUntilIdle();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(uiThread);
}

TEST_F(NotifyCenterTest, AnEventFiredDuringAModalDialogArrivesInsideIt)
{
    SHostDialog dialog(L"LAYOUT:BUTTONS");
    int idles = 0;
    size_t receivedInside = 0;
    // The first callback fires the event from a worker once the dialog is running, the second
    // looks for it at each idle. The count is stored inside the loop, so a delivery after the
    // dialog has ended would not pass.
    Headless().SetModalScript({[&](HWND) { FireFromWorker(0, 1); },
                               [&](HWND) {
                                   receivedInside = received.size();
                                   if (receivedInside > 0)
                                       dialog.EndDialog(IDOK);
                                   return ++idles < 50;
                               }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(receivedInside, 1u);
}

TEST_F(NotifyCenterTest, AnEventWithdrawnWhileQueuedIsNotDelivered)
{
    FireFromWorker(0, 1);
    // The event is already queued at this point, so the declaration has to be checked when it is
    // delivered and not just when it is fired. The synchronous call below meets the same check.
    center->removeEvent(CountEvent::EventID);
    PumpUntilIdle();
    EXPECT_TRUE(received.empty());
    CountEvent synchronous(nullptr, 0, 0);
    center->FireEventSync(&synchronous);
    EXPECT_TRUE(received.empty());
}

TEST_F(NotifyCenterTest, EventsFromFourThreadsEachArriveOnce)
{
    constexpr int kEach = 200;
    std::vector<std::thread> workers;
    for (int thread = 0; thread < 4; ++thread) {
        // The threads are started together here, as FireFromWorker would join each one before the
        // next began and nothing would fire at the same time.
        workers.emplace_back([this, thread] {
            for (int i = 0; i < kEach; ++i)
                center->FireEventAsync(std::make_shared<CountEvent>(nullptr, thread, i));
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    PumpUntilIdle();
    EXPECT_EQ(received.size(), 4u * kEach);
    // The total alone could hide an error: one event lost and another delivered twice still makes
    // 800, but the set would then hold 799 pairs.
    const std::set<std::pair<int, int>> distinct(received.begin(), received.end());
    EXPECT_EQ(distinct.size(), 4u * kEach);
    EXPECT_TRUE(uiThread);
}

TEST_F(NotifyCenterTest, EveryRegisteredEventMapGetsTheEventOnce)
{
    Receiver first;
    Receiver second;
    center->RegisterEventMap(SSubscriber(&Receiver::OnEvent, &first));
    // Registering an equal subscriber again adds nothing, so first is called once per event and a
    // single unregister further down removes it.
    center->RegisterEventMap(SSubscriber(&Receiver::OnEvent, &first));
    center->RegisterEventMap(SSubscriber(&Receiver::OnEvent, &second));
    CountEvent evt(nullptr, 0, 0);
    // The fixture's own map was registered earlier and returns true, yet both receivers are still
    // called: one map taking an event does not keep it from the others.
    center->FireEventSync(&evt);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    center->UnregisterEventMap(SSubscriber(&Receiver::OnEvent, &first));
    center->FireEventSync(&evt);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 2);
}

// A separate event id, so the maps can declare and withdraw it without touching the fixture's
// declaration of CountEvent.
class ReplaceEvent : public EventArgs {
public:
    static constexpr int EventID = 10020000;
    ReplaceEvent() : EventArgs(nullptr, EventID, L"on_event_notify") {}
};

TEST_F(NotifyCenterTest, EachEventMapWithdrawsOnlyItsOwnDeclarationInAnyOrder)
{
    // Both maps declare the same id, so withdrawing either must leave the other's declaration
    // standing, whichever was made first.
    for (const bool firstGoesFirst : {true, false}) {
        SCOPED_TRACE(firstGoesFirst ? "the first map goes first" : "the second map goes first");
        Receiver first;
        Receiver second;
        const SSubscriber firstMap(&Receiver::OnEvent, &first);
        const SSubscriber secondMap(&Receiver::OnEvent, &second);
        center->RegisterEventMap(firstMap);
        center->addEvent(ReplaceEvent::EventID, L"on_event_notify", firstMap);
        center->RegisterEventMap(secondMap);
        center->addEvent(ReplaceEvent::EventID, L"on_event_notify", secondMap);
        const SSubscriber& goes = firstGoesFirst ? firstMap : secondMap;
        const SSubscriber& stays = firstGoesFirst ? secondMap : firstMap;
        const Receiver& staying = firstGoesFirst ? second : first;

        // Passing the map limits the removal to its own declaration, so the id stays present for
        // the map that remains.
        center->removeEvent(ReplaceEvent::EventID, goes);
        center->UnregisterEventMap(goes);
        EXPECT_TRUE(center->isEventPresent(ReplaceEvent::EventID));
        ReplaceEvent evt;
        center->FireEventSync(&evt);
        EXPECT_EQ(staying.calls, 1);

        // No removeEvent for this map: unregistering it has to drop its declaration as well, which
        // also leaves the center ready for the second pass of the loop.
        center->UnregisterEventMap(stays);
        EXPECT_FALSE(center->isEventPresent(ReplaceEvent::EventID)) << "a withdrawn map takes its declarations";
        EXPECT_TRUE(center->isEventPresent(CountEvent::EventID)) << "the center's user keeps its own";
    }
}

TEST_F(NotifyCenterTest, AMapWithdrawnByAnEarlierHandlerOfTheEventIsNotCalled)
{
    // The first handler replaces the second map's owner, as a window that makes a
    // new log-in window in place of the old one.
    auto replaced = std::make_unique<Receiver>();
    Receiver replacement;
    // The plain pointer is kept because replaced is emptied during the delivery, while the handler
    // still needs the address to name the subscription.
    Receiver* old = replaced.get();
    auto replace = [&](EventArgs*) {
        // The map is withdrawn before its receiver is deleted. It is next in line in the delivery
        // under way, so the center has to skip it or it would call into a destroyed object.
        center->UnregisterEventMap(SSubscriber(&Receiver::OnEvent, old));
        replaced = nullptr;
        center->RegisterEventMap(SSubscriber(&Receiver::OnEvent, &replacement));
        return true;
    };
    // Registered ahead of the old map so that it runs first. The lambda captures by reference, so
    // the copy held by the subscriber still changes this test's variables.
    center->RegisterEventMap(SSubscriber(SSubscriber::Handler(replace)));
    center->RegisterEventMap(SSubscriber(&Receiver::OnEvent, old));
    CountEvent evt(nullptr, 0, 0);
    center->FireEventSync(&evt);
    EXPECT_EQ(replaced, nullptr);
    EXPECT_EQ(replacement.calls, 0) << "a map registered during a delivery waits for the next event";
    // The replacing handler runs again here, but the old map is already gone and the replacement
    // already registered, so neither call changes anything and the replacement gets its single
    // call.
    center->FireEventSync(&evt);
    EXPECT_EQ(replacement.calls, 1);
}

} // namespace
