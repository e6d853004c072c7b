/*
 * Opens the patient selection on a player whose locks are set by hand, plays touches into it and
 * checks the cards, the traced sounds and the scene that follows. Three cards show the previous,
 * current and next role of a ring. A turn changes getCurrentRole() at once, while the cards slide
 * for kTurnDuration and are then reset to their places with new pictures. A pick reaches the
 * player and the game scene about a second after the tap. Locks have to be set before the form is
 * opened or refreshed, and openSelection() and turnTo() clear the trace, so counts start after
 * them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Classes/Entity/GameTables.h"
#include "Classes/Entity/Role.h"
#include "Classes/GUI/ScreenTestEnv.h"
#include "Classes/GUI/SelectForm.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"

using engine::EventDispatcher;
using engine::Vec2;
using engine::ui::Widget;

// A card is addressed by its place (front, current, next), not by its role: after a turn the same
// place shows another role.
class SelectFormTest : public ScreenTest {
protected:
    using Index = SelectForm::EUIRoleIndexType;

    void SetUp() override {
        ScreenTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so a failure in the base set-up
        // has to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        launchToHome();
        ASSERT_NE(player(), nullptr);
        // The helpers below use role(id) without a null check, which this loop makes good for all
        // ids.
        for (int id = 0; id < ROLE_COUNT; ++id)
            ASSERT_NE(role(id), nullptr) << "Config/Role.json lacks role " << id;
    }

    static Role* role(int id) { return player()->getRoleList()->getRoleByID(id); }
    // Writes the lock of all roles, so those not named become locked whatever the launch left
    // behind.
    static void unlockOnly(const std::set<int>& unlocked) {
        for (int id = 0; id < ROLE_COUNT; ++id) role(id)->Lock = !unlocked.count(id);
    }
    // The selection scene, as the home screen's start button opens it; the
    // player's role is left as it is when `currentRole` is negative.
    SelectForm* openSelection(int currentRole) {
        // Set before the scene change, because the form picks its middle role when it is made.
        if (currentRole >= 0) player()->currentRole = currentRole;
        Mendora::getInstance()->onStatusChanged(SCENE_SELECT);
        // The scene swap takes a frame; before it the new form is not yet registered.
        clock_.step();
        auto* form = dynamic_cast<SelectForm*>(UIManager::getInstance()->findForm(WND_SELECT));
        EXPECT_NE(form, nullptr);
        trace_.clear();
        return form;
    }
    // Null when the layout has no widget for this place.
    Widget* card(SelectForm* form, Index index) const { return form->getCard(index).widget(); }
    static Vec2 centre(Widget* widget) { return widget->convertToWorldSpaceAR(Vec2(0, 0)); }
    // One finger moving by `step` per event, `events` times, then lifted.
    static void drag(Vec2 from, Vec2 step, int events) {
        // Uses finger 2, while tap() uses finger 1. No frame passes between the events, so the
        // whole swipe falls into one moment.
        auto* input = EventDispatcher::getInstance();
        input->dispatchTouchBegan(2, from);
        for (int i = 1; i <= events; ++i) input->dispatchTouchMoved(2, from + step * static_cast<float>(i));
        input->dispatchTouchEnded(2, from + step * static_cast<float>(events));
    }
    // Turns the carousel with the right arrow, a whole turn at a time, until `role` is in the middle.
    void turnTo(SelectForm* form, int role) {
        // ROLE_COUNT turns go once round the ring; a role not met by then fails the check below.
        for (int i = 0; i < ROLE_COUNT && form->getCurrentRole() != role; ++i) {
            tap(centre(form->getRightButton()));
            // Two frames on top of the turn leave room for the reset that follows the slide.
            clock_.stepSeconds(SelectForm::kTurnDuration + 2 * engine::test::HeadlessDirector::kFrame);
        }
        // Leaves only this helper on failure; the calling test runs on.
        ASSERT_EQ(form->getCurrentRole(), role);
        trace_.clear();
    }
    // Compares the displayed sprite frame with the named one from the cache. A null card, or one
    // that is not an image, counts as not showing it.
    static bool shows(Widget* card, const std::string& frame) {
        auto* image = dynamic_cast<engine::ui::ImageView*>(card);
        return image && image->getRenderer()->isFrameDisplayed(
                            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame));
    }
    // The carousel at rest with `current` in the middle.
    void expectAtRest(SelectForm* form, int current) {
        EXPECT_FALSE(form->isTurning());
        EXPECT_EQ(form->getCurrentRole(), current);
        // In the order of the index enum, so `shown[i]` is the role at place i: for the boy that
        // is the woman, the boy and the girl.
        const int shown[] = {SelectForm::getPreRoleType(current), current,
                             SelectForm::getNextRoleType(current)};
        for (int i = 0; i < SelectForm::ROLE_INDEX_COUNT; ++i) {
            SCOPED_TRACE(i);
            auto index = static_cast<Index>(i);
            Widget* c = card(form, index);
            bool middle = index == SelectForm::ROLE_INDEX_CURRENT;
            Role* r = role(shown[i]);
            EXPECT_TRUE(shows(c, middle ? r->CheckImg : r->unCheckImg));
            // The middle card may be in the air: it hops from 1 s after a refresh.
            EXPECT_FLOAT_EQ(c->getPositionX(), form->getCard(index).getInitialPos().x);
            if (!middle) {
                EXPECT_FLOAT_EQ(c->getPositionY(), form->getCard(index).getInitialPos().y);
            }
            EXPECT_FLOAT_EQ(c->getScaleX(), middle ? 1.0f : 0.7f);
            EXPECT_EQ(c->getColor(), middle ? engine::Color3B::WHITE : engine::Color3B(128, 128, 128));
            // Side cards are disabled whatever their lock says; the lock picture, in contrast,
            // follows the role at every place.
            EXPECT_EQ(c->isEnabled(), middle && !r->Lock);
            EXPECT_EQ(form->getLock(index)->isVisible(), r->Lock);
        }
    }
};

TEST_F(SelectFormTest, TheArrowsTurnTheCarouselWithWrapAroundBothWays) {
    unlockOnly({0, 1, 5});
    // The first two rows cross the seam of the ring between its first and last role, the other two
    // stay inside it.
    struct Case {
        int from;
        const char* arrow;
        int to;
    } cases[] = {{ROLE_BOY, "Button_left", ROLE_WOMAN},
                 {ROLE_WOMAN, "Button_right", ROLE_BOY},
                 {ROLE_BOY, "Button_right", ROLE_GIRL},
                 {ROLE_GIRL, "Button_left", ROLE_BOY}};
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    expectAtRest(form, ROLE_BOY);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
        player()->currentRole = c.from;
        // The form takes its middle role from the player again, so a row starts from its own role
        // and not from where the last one ended.
        form->RefreshData();
        trace_.clear();
        tap(centre(engine::ui::Helper::seekWidgetByName(form, c.arrow)));
        EXPECT_TRUE(form->isTurning());
        // The new role counts as current as soon as the turn starts, before a card has moved.
        EXPECT_EQ(form->getCurrentRole(), c.to);
        EXPECT_EQ(effects("button.ogg"), 1);
        clock_.stepSeconds(SelectForm::kTurnDuration + 2 * engine::test::HeadlessDirector::kFrame);
        expectAtRest(form, c.to);
    }
}

TEST_F(SelectFormTest, ATurnSlidesTheCardsAndNudgesItsArrowThenResetsAtOnce) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    SelectForm* form = openSelection(ROLE_GIRL);
    ASSERT_NE(form, nullptr);
    const Vec2 r0 = form->getCard(SelectForm::ROLE_INDEX_FRONT).getInitialPos();
    const Vec2 r1 = form->getCard(SelectForm::ROLE_INDEX_CURRENT).getInitialPos();
    // The distance between two neighbouring places, which is how far each card slides in a turn.
    const float spacing = r1.x - r0.x;
    Widget* left = form->getLeftButton();
    const Vec2 arrowRest = left->getPosition();
    tap(centre(form->getRightButton()));  // the next role comes in from the right
    // About halfway, where the arrow is furthest out and the shade nearly gone. The later checks
    // at 0.45 and 0.55 s lie on either side of the turn's end.
    clock_.stepSeconds(0.25);
    EXPECT_NEAR(left->getPositionX(), arrowRest.x - 20, 1.5)
        << "the cards go left and so does the left arrow";
    EXPECT_LT(form->getShade()->getOpacity(), 30);
    clock_.stepSeconds(0.2);
    // Nearly there: the next card is almost in the middle, the middle one at the previous place,
    // and the previous one a further spacing to the left at its own height.
    const float nearly = 0.15f * spacing;
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_NEXT)->getPositionX(), r1.x, nearly);
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_CURRENT)->getPositionX(), r0.x, nearly);
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_FRONT)->getPositionX(), r0.x - spacing, nearly);
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_FRONT)->getPositionY(), r0.y, 0.5);
    EXPECT_GT(card(form, SelectForm::ROLE_INDEX_NEXT)->getScaleX(), 0.95f);
    EXPECT_TRUE(form->isTurning());
    clock_.stepSeconds(0.1);
    expectAtRest(form, ROLE_WAITER);
    // The arrow returns to its exact place; a remainder would add up over many turns.
    EXPECT_NEAR(left->getPositionX(), arrowRest.x, 0.01);
    EXPECT_EQ(form->getShade()->getOpacity(), 255);
}

TEST_F(SelectFormTest, TheMiddleCardHopsEveryCycleAndTheShadeShrinksInStep) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    Widget* shade = form->getShade();
    const float restY = form->getCard(SelectForm::ROLE_INDEX_CURRENT).getInitialPos().y;
    // How far into its hop each is: 0 at rest, 1 at the top (the card 20 up,
    // the shade at 0.8).
    auto cardHop = [&] { return (card(form, SelectForm::ROLE_INDEX_CURRENT)->getPositionY() - restY) / 20; };
    // Brings the shade to the card's measure: a scale of 0.9 gives 0.1 / 0.2 = 0.5, the same as a
    // card 10 up.
    auto shadeHop = [&] { return (1 - shade->getScaleX()) / 0.2f; };
    // Steps in slices of 0.05 s, compares both hops after each one and keeps the highest in the
    // caller's variable, so that a peak between two calls is not lost.
    auto follow = [&](double seconds, float& highest) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock_.stepSeconds(0.05);
            EXPECT_NEAR(cardHop(), shadeHop(), 0.03) << "out of step " << t << " s in";
            highest = std::max(highest, cardHop());
        }
    };
    float highest = 0;
    follow(0.9, highest);
    EXPECT_LT(highest, 0.01f) << "the first hop waits 1 s";
    // With the 0.9 s before, this ends at 5.3 s, just past two cycles of 2.6 s.
    follow(4.4, highest);  // two whole cycles of 1 s + 0.8 s up + 0.8 s down
    EXPECT_GT(highest, 0.9f) << "the middle card never hopped";

    // A turn stops both and the reset starts them again, together.
    tap(centre(form->getLeftButton()));
    clock_.stepSeconds(SelectForm::kTurnDuration + 2 * engine::test::HeadlessDirector::kFrame);
    ASSERT_FALSE(form->isTurning());
    EXPECT_EQ(shade->getOpacity(), 255);
    // Cleared, or the hops before the turn would satisfy the check after it.
    highest = 0;
    // One whole cycle: 1 s of rest, then the top at 1.8 s.
    follow(2.6, highest);
    EXPECT_GT(highest, 0.9f) << "no hop after the turn";
}

TEST_F(SelectFormTest, ASwipeTurnsOnlyWhenOneMoveEventTravelsMoreThan50) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    // It is the way of a single event that counts, not the sum: twelve moves of 40 travel 480 and
    // turn nothing, one of 51 turns. Exactly 50 is not enough. Moving left brings in the next
    // role, moving right the previous one.
    struct Case {
        float dx;  // per move event
        int events;
        int to;  // from ROLE_WAITER
    } cases[] = {{-40, 12, ROLE_WAITER}, {40, 12, ROLE_WAITER},       {-50, 1, ROLE_WAITER},
                 {50, 1, ROLE_WAITER},   {-51, 1, ROLE_DARK_SKINNED}, {51, 1, ROLE_GIRL},
                 {-8, 1, ROLE_WAITER}};
    SelectForm* form = openSelection(ROLE_WAITER);
    ASSERT_NE(form, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + " x " + std::to_string(c.events));
        player()->currentRole = ROLE_WAITER;
        form->RefreshData();
        // Between the arrows, under the cards: only the panel hears it.
        drag(Vec2(c.dx < 0 ? 600 : 40, 280), Vec2(c.dx, 0), c.events);
        EXPECT_EQ(form->getCurrentRole(), c.to);
        // Lets a turn finish, since the next row's swipe would be ignored during it.
        clock_.stepSeconds(0.6);
    }
    // Several big moves in one swipe: the first turns, the rest fall in the turn.
    player()->currentRole = ROLE_WAITER;
    form->RefreshData();
    // Each of the five moves is over the limit, but no time passes between them, so the result is
    // one role further and not five.
    drag(Vec2(600, 280), Vec2(-60, 0), 5);
    EXPECT_EQ(form->getCurrentRole(), ROLE_DARK_SKINNED);
}

TEST_F(SelectFormTest, ADragOnTheMiddleCardTurnsOncePer100UnitsFromThePressOrTheLastTurn) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    Widget* middle = card(form, SelectForm::ROLE_INDEX_CURRENT);
    const Vec2 press = centre(middle);
    auto* input = EventDispatcher::getInstance();
    // dx is measured from the press, not from the last move, as are the numbers in the comments
    // below.
    auto moveTo = [&](float dx) { input->dispatchTouchMoved(1, press + Vec2(dx, 0)); };

    input->dispatchTouchBegan(1, press);
    // The pressed card shrinks to 0.9 until the finger is lifted.
    EXPECT_FLOAT_EQ(middle->getScaleX(), 0.9f);
    for (float dx : {-30.0f, -60.0f, -90.0f, -100.0f}) moveTo(dx);
    EXPECT_EQ(form->getCurrentRole(), ROLE_BOY) << "exactly 100 is not enough";
    // Turns, and makes -120 the point the next 100 are measured from.
    moveTo(-120);
    EXPECT_EQ(form->getCurrentRole(), ROLE_GIRL);
    // 130 past the last turn, but ignored while the cards slide. It does not move the measuring
    // point either: the -200 below is still judged against -120.
    moveTo(-250);  // during the turn
    EXPECT_EQ(form->getCurrentRole(), ROLE_GIRL);
    clock_.stepSeconds(0.6);
    moveTo(-200);  // 80 from the point of the last turn
    EXPECT_EQ(form->getCurrentRole(), ROLE_GIRL);
    // 110 from -120, so it turns, and the measuring point becomes -230.
    moveTo(-230);
    EXPECT_EQ(form->getCurrentRole(), ROLE_WAITER);
    clock_.stepSeconds(0.6);
    moveTo(-120);  // 110 back to the right
    EXPECT_EQ(form->getCurrentRole(), ROLE_GIRL);
    clock_.stepSeconds(0.6);
    // The release away from the card must restore its scale and pick nothing; the 1.5 s that
    // follow outlast the second a pick needs to change the scene.
    input->dispatchTouchEnded(1, Vec2(320, 60));  // lifted off the card
    EXPECT_FLOAT_EQ(middle->getScaleX(), 1.0f);
    clock_.stepSeconds(1.5);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);
    expectAtRest(form, ROLE_GIRL);
}

TEST_F(SelectFormTest, InputDuringATurnIsIgnored) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    Widget* right = form->getRightButton();
    tap(centre(right));
    ASSERT_EQ(form->getCurrentRole(), ROLE_GIRL);
    clock_.stepSeconds(0.2);
    // Tries all the ways in while the cards slide: both arrows, a swipe over the limit and a tap
    // on the middle card.
    tap(centre(right));
    tap(centre(form->getLeftButton()));
    drag(Vec2(600, 280), Vec2(-80, 0), 1);
    tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
    clock_.stepSeconds(0.25);
    EXPECT_EQ(form->getCurrentRole(), ROLE_GIRL);
    // The one click is the tap that began the turn; ignored taps make no sound.
    EXPECT_EQ(effects("button.ogg"), 1);
    EXPECT_EQ(effects("select_role.ogg"), 0);
    clock_.stepSeconds(0.1);
    expectAtRest(form, ROLE_GIRL);
    // Input is only held off during the turn, so the same arrow works again once the cards rest.
    tap(centre(right));
    EXPECT_EQ(form->getCurrentRole(), ROLE_WAITER);
}

TEST_F(SelectFormTest, ALockedMiddleRoleShowsItsLockAndPicksNothingButSwipesStillTurn) {
    unlockOnly({0});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    turnTo(form, ROLE_GIRL);
    expectAtRest(form, ROLE_GIRL);
    EXPECT_FALSE(form->getLock(SelectForm::ROLE_INDEX_FRONT)->isVisible()) << "the boy is free";
    Widget* middle = card(form, SelectForm::ROLE_INDEX_CURRENT);
    tap(centre(middle));
    // Outlasts the second after which a real pick would have changed the scene.
    clock_.stepSeconds(1.5);
    EXPECT_EQ(effects("select_role.ogg"), 0);
    EXPECT_FALSE(form->isTurning());
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);

    // The tap on the locked card left its not_yet.ogg in the trace, which would spoil the count
    // after the swipe.
    trace_.clear();
    // One move of 60 is over the swipe's limit of 50 but under the 100 a drag on a free card
    // needs, so a disabled card leaves the finger to the panel.
    drag(centre(middle), Vec2(60, 0), 1);
    EXPECT_EQ(form->getCurrentRole(), ROLE_BOY);
    EXPECT_EQ(effects("not_yet.ogg"), 0) << "a swipe is no tap";
    clock_.stepSeconds(0.6);

    // A drag from the free boy that turns the locked girl into the middle and
    // is lifted on the card picks nothing.
    auto* input = EventDispatcher::getInstance();
    input->dispatchTouchBegan(1, centre(middle));
    // 110 is over the card's limit of 100. The card was free when pressed and shows a locked role
    // when the finger lifts.
    input->dispatchTouchMoved(1, centre(middle) + Vec2(-110, 0));
    ASSERT_EQ(form->getCurrentRole(), ROLE_GIRL);
    clock_.stepSeconds(0.6);
    input->dispatchTouchEnded(1, centre(middle) + Vec2(-110, 0));
    clock_.stepSeconds(1.5);
    EXPECT_EQ(effects("select_role.ogg"), 0);
    EXPECT_EQ(effects("not_yet.ogg"), 0);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);
    expectAtRest(form, ROLE_GIRL);
}

TEST_F(SelectFormTest, TheSelectionOpensOnAPatientThatCanBePicked) {
    // The player's role as the well-done screen's next leaves it: the
    // patient after the one just played, locked when that treatment was skipped.
    struct Case {
        std::set<int> unlocked;
        int asked;
        int opens;
    } cases[] = {{{0}, ROLE_GIRL, ROLE_BOY},
                 {{0, 1}, ROLE_GIRL, ROLE_GIRL},
                 {{0, 1, 2}, ROLE_DARK_SKINNED, ROLE_WAITER},
                 {{0, 2}, ROLE_MAN, ROLE_WAITER},
                 {{0, 1, 2, 3, 4, 5}, ROLE_BOY, ROLE_BOY},
                 {{0}, ROLE_WOMAN, ROLE_BOY}};
    for (const auto& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.asked));
        unlockOnly(c.unlocked);
        SelectForm* form = openSelection(c.asked);
        ASSERT_NE(form, nullptr);
        expectAtRest(form, c.opens);
        EXPECT_TRUE(card(form, SelectForm::ROLE_INDEX_CURRENT)->isEnabled());
        // Back to the home scene, so that the next row opens a new form and does not meet the old
        // one.
        Mendora::getInstance()->onStatusChanged(SCENE_HOME);
        clock_.step();
    }
}

TEST_F(SelectFormTest, ANewRunOpensOnTheNewestPatientOpened) {
    // The latest role in the ring's order wins, and gaps do not matter: a stored unlock of the
    // woman alone opens on her.
    struct Case {
        std::vector<int> stored;  // unlocks kept from earlier runs
        int opens;
    } cases[] = {{{}, ROLE_BOY},
                 {{ROLE_GIRL}, ROLE_GIRL},
                 {{ROLE_GIRL, ROLE_WAITER, ROLE_DARK_SKINNED}, ROLE_DARK_SKINNED},
                 {{ROLE_WOMAN}, ROLE_WOMAN}};
    auto* settings = engine::UserDefault::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.stored));
        // Starts at 1 because the first role needs no stored unlock: the row with nothing stored
        // opens on the boy.
        for (int id = 1; id < ROLE_COUNT; ++id) settings->setBoolForKey(g_strRoleOpenKey[id], false);
        for (int id : c.stored) settings->setBoolForKey(g_strRoleOpenKey[id], true);
        // The player has to be made anew after the settings are written, since the unlocks are
        // taken from them at its creation.
        EntityMgr::getInstance()->clearPlayer();
        EntityMgr::getInstance()->createPlayer();
        // Negative, so the role the new player chose for itself is the one under test.
        SelectForm* form = openSelection(-1);
        ASSERT_NE(form, nullptr);
        expectAtRest(form, c.opens);
        Mendora::getInstance()->onStatusChanged(SCENE_HOME);
        clock_.step();
    }
}

TEST_F(SelectFormTest, ATappedLockedCardSaysNotYetWigglesItsLockAndShowsTheWayToThePatientToTreatFirst) {
    // Where the answer to a tap points: the arrow to use next, or the middle card itself when that
    // patient is the one to treat.
    enum Way { LEFT_ARROW, RIGHT_ARROW, MIDDLE_CARD };
    // The patient to treat is the last unlocked one, and the arrow shows the shorter way round the
    // six. From the woman to the boy it is one step right against five left. From the woman to the
    // waiter it is three either way, and left wins. From the boy to the waiter it is two steps
    // right.
    struct Case {
        std::set<int> unlocked;
        int middle;
        Index tapped;
        Way way;
    } cases[] = {
        {{0}, ROLE_GIRL, SelectForm::ROLE_INDEX_CURRENT, LEFT_ARROW},
        {{0}, ROLE_WOMAN, SelectForm::ROLE_INDEX_CURRENT, RIGHT_ARROW},       // round the other way
        {{0, 1, 2}, ROLE_WOMAN, SelectForm::ROLE_INDEX_CURRENT, LEFT_ARROW},  // as far either way
        {{0}, ROLE_BOY, SelectForm::ROLE_INDEX_NEXT, MIDDLE_CARD},            // treat the one in the middle
        {{0, 1, 2}, ROLE_BOY, SelectForm::ROLE_INDEX_FRONT, RIGHT_ARROW},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("middle " + std::to_string(c.middle) + ", card " + std::to_string(c.tapped));
        unlockOnly(c.unlocked);
        SelectForm* form = openSelection(ROLE_BOY);
        ASSERT_NE(form, nullptr);
        // Opened on the boy, who is free in all rows, and then turned: opening on a locked role
        // would fall back to an unlocked one.
        turnTo(form, c.middle);
        Widget* left = form->getLeftButton();
        Widget* right = form->getRightButton();
        Widget* middle = card(form, SelectForm::ROLE_INDEX_CURRENT);
        // Taken before the tap, as the nudges are measured from here and must end here.
        const Vec2 leftRest = left->getPosition(), rightRest = right->getPosition();
        engine::ui::ImageView* lock = form->getLock(c.tapped);
        ASSERT_TRUE(lock->isVisible());

        // Near the card's outer edge: a child's finger rarely lands in the middle.
        Widget* tapped = card(form, c.tapped);
        // The front card stands on the left, so its outer part is the low side; for the others 0.8
        // of the width is used.
        const float across = c.tapped == SelectForm::ROLE_INDEX_FRONT ? 0.2f : 0.8f;
        tap(tapped->convertToWorldSpace(Vec2(across * tapped->getContentSize().width, 20)));
        EXPECT_EQ(effects("not_yet.ogg"), 1);
        // Far enough into the answer for the nudge to be near its widest.
        clock_.stepSeconds(0.12);
        EXPECT_GT(std::abs(lock->getRotation()), 5.0f) << "the lock wiggles";
        // The arrow that shows the way is 12 to 20 units out, the other at most 4; the middle card
        // grows by a tenth only when it is itself the answer.
        EXPECT_NEAR(left->getPositionX(), leftRest.x - (c.way == LEFT_ARROW ? 16 : 0), 4);
        EXPECT_NEAR(right->getPositionX(), rightRest.x + (c.way == RIGHT_ARROW ? 16 : 0), 4);
        EXPECT_NEAR(middle->getScaleX(), c.way == MIDDLE_CARD ? 1.1f : 1.0f, 0.02);
        clock_.stepSeconds(1.0);
        EXPECT_FLOAT_EQ(lock->getRotation(), 0);
        EXPECT_FLOAT_EQ(left->getPositionX(), leftRest.x);
        EXPECT_FLOAT_EQ(right->getPositionX(), rightRest.x);
        EXPECT_EQ(effects("select_role.ogg"), 0);
        EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);
        expectAtRest(form, c.middle);
        Mendora::getInstance()->onStatusChanged(SCENE_HOME);
        clock_.step();
    }
}

TEST_F(SelectFormTest, TapsInQuickSuccessionRestartTheAnswerWithoutWalkingTheArrowAway) {
    unlockOnly({0});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    turnTo(form, ROLE_GIRL);
    Widget* left = form->getLeftButton();
    const Vec2 leftRest = left->getPosition();
    for (int i = 0; i < 5; ++i) {
        tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
        // Shorter than the answer, which is still moving at 0.12 s, so every tap interrupts the
        // one before.
        clock_.stepSeconds(0.07);
    }
    EXPECT_EQ(effects("not_yet.ogg"), 5);
    clock_.stepSeconds(1.0);
    // A restart that took the arrow's momentary position for its rest would leave it further out
    // with each of the five taps.
    EXPECT_FLOAT_EQ(left->getPositionX(), leftRest.x);
    EXPECT_FLOAT_EQ(form->getLock(SelectForm::ROLE_INDEX_CURRENT)->getRotation(), 0);
    // And a turn right after an answer still ends with the arrow at rest.
    tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
    clock_.stepSeconds(0.1);
    // The turn nudges the same arrow the answer is still moving, so both have to agree on its
    // resting place.
    tap(centre(left));
    clock_.stepSeconds(1.0);
    EXPECT_EQ(form->getCurrentRole(), ROLE_BOY);
    EXPECT_FLOAT_EQ(left->getPositionX(), leftRest.x);
}

TEST_F(SelectFormTest, EachRoleIsPickedWithItsOwnVoice) {
    unlockOnly({0, 1, 2, 3, 4, 5});
    // Indexed by role id, in the order of the ring.
    const char* voices[ROLE_COUNT] = {"effect_kaixin_man.ogg",   "effect_kaixin_woman.ogg",
                                      "effect_kaixin_woman.ogg", "effect_kaixin_man.ogg",
                                      "effect_kaixin_man.ogg",   "effect_kaixin_woman.ogg"};
    for (int id = 0; id < ROLE_COUNT; ++id) {
        SCOPED_TRACE(id);
        player()->currentRole = id;
        // Shown straight on the test's own scene, without a scene change, so the form can be
        // swapped for the next role at once.
        SelectForm* form = UIFactory::getInstance()->showSelectForm();
        ASSERT_NE(form, nullptr);
        clock_.scene()->addChild(form);
        trace_.clear();
        tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
        // Exactly the voice and the pick sound: an extra button click would show here.
        ASSERT_EQ(tracedWithPrefix("effect-play"), 2);
        EXPECT_EQ(effects(voices[id]), 1);
        // rfind with position 0 tests for a prefix, so this asks whether the last trace line is
        // the pick sound.
        EXPECT_EQ(trace_.back().rfind("effect-play Sound/android/select_role.ogg", 0), 0u)
            << "after the voice";
        // Taken away well before the second a pick needs, so it does not change the scene under
        // the next role.
        form->removeFromParent();
        clock_.step();
    }
}

// Follows one pick through its stages: at the tap the input is shut and the voice heard, at 0.55 s
// the rest has faded, and at about 1 s the role is stored and the game begins.
TEST_F(SelectFormTest, APickStoresTheRoleStartsTheGameAndTheNextVisitStartsOnIt) {
    unlockOnly({0, 1, 2});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    tap(centre(form->getRightButton()));
    clock_.stepSeconds(0.6);
    tap(centre(form->getRightButton()));
    clock_.stepSeconds(0.6);
    ASSERT_EQ(form->getCurrentRole(), ROLE_WAITER);

    Widget* middle = card(form, SelectForm::ROLE_INDEX_CURRENT);
    trace_.clear();
    tap(centre(middle));
    // A pick counts as turning too, which keeps swipes and drags out until the scene changes.
    EXPECT_TRUE(form->isTurning());
    EXPECT_EQ(effects("effect_kaixin_woman.ogg"), 1);
    EXPECT_TRUE(shows(middle, role(ROLE_WAITER)->unCheckImg));
    EXPECT_FALSE(middle->isEnabled());
    EXPECT_NE(middle->getChildByTag(SelectForm::kSelectParticleTag), nullptr);
    EXPECT_FLOAT_EQ(middle->getScaleX(), 1.2f);
    for (int i = 0; i < SelectForm::ROLE_INDEX_COUNT; ++i)
        EXPECT_FALSE(card(form, static_cast<Index>(i))->isTouchEnabled());
    EXPECT_FALSE(form->getLeftButton()->isTouchEnabled());
    EXPECT_FALSE(form->getRightButton()->isTouchEnabled());
    // The arrows are gone by now, while the side cards have shrunk to 0.2 and stay half visible.
    clock_.stepSeconds(0.55);
    EXPECT_EQ(form->getLeftButton()->getOpacity(), 0);
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_FRONT)->getScaleX(), 0.2f, 0.01);
    EXPECT_NEAR(card(form, SelectForm::ROLE_INDEX_NEXT)->getOpacity(), 128, 2);
    // Now 0.95 s after the tap: neither the scene nor the player's role may have changed yet. The
    // last 0.1 s crosses the one-second mark, where both change together.
    clock_.stepSeconds(0.4);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT);
    EXPECT_EQ(player()->currentRole, ROLE_BOY);
    clock_.stepSeconds(0.1);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_GAME);
    EXPECT_EQ(player()->currentRole, ROLE_WAITER);
    EXPECT_EQ(tracedWithPrefix("status 4"), 1);
    clock_.step();
    EXPECT_EQ(UIManager::getInstance()->findForm(WND_SELECT), nullptr);

    // Negative, so the form must open on the role the pick itself stored.
    SelectForm* again = openSelection(-1);
    ASSERT_NE(again, nullptr);
    expectAtRest(again, ROLE_WAITER);
}

TEST_F(SelectFormTest, TheReturnButtonGoesHomeEvenDuringAPick) {
    unlockOnly({0});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    Widget* back = engine::ui::Helper::seekWidgetByName(form, "Button_return");
    ASSERT_NE(back, nullptr);
    tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
    // Halfway through the pick, when the arrows are shut off but the return button must still
    // answer.
    clock_.stepSeconds(0.5);
    EventDispatcher::getInstance()->dispatchTouchBegan(1, centre(back));
    EXPECT_GT(back->getNumberOfRunningActions(), 0u) << "the press animation";
    EventDispatcher::getInstance()->dispatchTouchEnded(1, centre(back));
    EXPECT_FLOAT_EQ(back->getScaleX(), 1.0f);
    EXPECT_EQ(effects("button.ogg"), 1);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME);
    // Runs to 1.5 s after the tap, past the moment the pick would have started the game.
    clock_.stepSeconds(1.0);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_HOME) << "the pick died with its screen";
    EXPECT_EQ(player()->currentRole, ROLE_BOY);
}

// Content whose layout lacks the middle card: the selection says which
// widget of which file is missing, and taps, drags and turns do nothing
// worse than pick nothing.
TEST_F(SelectFormTest, ALayoutWithoutTheMiddleCardLogsItAndPicksNothing) {
    namespace fs = std::filesystem;
    auto* files = engine::FileUtils::getInstance();
    std::string layout = files->getStringFromFile("UI_Select.json");
    const std::string middleName = "\"Image_current\"";
    ASSERT_NE(layout.find(middleName), std::string::npos);
    // Renames the widget in a copy of the shipped layout, so everything else on the screen stays
    // as it is.
    layout.replace(layout.find(middleName), middleName.size(), "\"Image_elsewhere\"");
    const fs::path folder = fs::temp_directory_path() / ("mendora-select-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "UI_Select.json") << layout;
    std::vector<std::string> logged;
    // Puts the log sink and the search paths back and removes the folder on every way out, a
    // failed ASSERT included. It is declared after `logged`, so it is destroyed first and the sink
    // that writes to `logged` is gone before the vector is.
    struct Restore {
        // Filled by this initializer when the guard is made, which must come before the test
        // folder is added below.
        std::vector<std::string> searchPaths = engine::FileUtils::getInstance()->getSearchPaths();
        engine::LogSink sink;
        fs::path folder;
        ~Restore() {
            engine::setLogSink(sink);
            engine::FileUtils::getInstance()->setSearchPaths(searchPaths);
            fs::remove_all(folder);
        }
    } restore{.sink = engine::setLogSink([&](const std::string& line) { logged.push_back(line); }),
              .folder = folder};
    // Put in front of the other paths, so that the altered copy is found before the shipped file.
    files->addSearchPath(folder.string(), true);

    unlockOnly({0, 1, 2});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(card(form, SelectForm::ROLE_INDEX_CURRENT), nullptr);
    EXPECT_EQ(std::ranges::count(logged,
                                 "UI_Select.json: no widget \"Image_current\"; the carousel goes without it"),
              1)
        << ::testing::PrintToString(logged);
    for (Index side : {SelectForm::ROLE_INDEX_FRONT, SelectForm::ROLE_INDEX_NEXT}) {
        tap(centre(card(form, side)));
        // Five moves of 30 stay under the swipe's limit of 50, so the carousel must not turn,
        // though they travel 150 in all.
        drag(centre(card(form, side)), Vec2(30, 0), 5);
        clock_.stepSeconds(1.5);
    }
    tap(Vec2(320, 540));  // where the middle card was
    tap(centre(form->getRightButton()));
    clock_.stepSeconds(SelectForm::kTurnDuration + 0.5);
    EXPECT_EQ(Mendora::getInstance()->currentSceneId, SCENE_SELECT) << "nothing was picked";
    EXPECT_EQ(player()->currentRole, ROLE_BOY);
    // One step from the boy: the arrow turned once, and the taps and drags before it did not turn
    // at all.
    EXPECT_EQ(form->getCurrentRole(), SelectForm::getNextRoleType(ROLE_BOY)) << "the arrows still turn";
}

TEST_F(SelectFormTest, Screenshot) {
    unlockOnly({0});
    SelectForm* form = openSelection(ROLE_BOY);
    ASSERT_NE(form, nullptr);
    // The girl is locked, so the picture holds the lock on the middle card with the free boy to
    // its left.
    turnTo(form, ROLE_GIRL);
    // Mid-answer: the lock tilted, the left arrow out toward the boy.
    tap(centre(card(form, SelectForm::ROLE_INDEX_CURRENT)));
    // A fixed moment inside the answer, so the tilt and the nudge are the same in each run.
    clock_.stepSeconds(0.1);
    expectFullScreenShot(gl_, "select_locked");
}
