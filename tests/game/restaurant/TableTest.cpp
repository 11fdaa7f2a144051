// Tables: one seat per sit point, seats taken in order, points by seat, and what a leaving sitter
// leaves behind.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/restaurant/Customer.h"
#include "game/restaurant/ServiceTrash.h"
#include "game/restaurant/Table.h"
#include "game/restaurant/Tray.h"
#include "support/EngineFixture.h"

namespace {

// Builds tables with numbered points and customers to seat at them. A table makes its seats from
// the sit points on its first frame; after that a test assigns and removes owners and reads the
// seat array, where an empty entry is a free seat.
class TableTest : public testing_support::EngineTest {
protected:
    // The three lists are filled in the same order, so index n in each belongs to seat n. They
    // must be complete before the frame below, and with 0 seats they stay empty.
    game::Table& MakeTable(int seats) {
        engine::SceneObject& o = E().CreateObject("Table");
        game::Table& table = o.AddComponent<game::Table>();
        for (int i = 0; i < seats; ++i) {
            const std::string n = std::to_string(i);
            table.interactPoints.emplace_back(&E().CreateObject("Interact " + n, &o));
            table.sitPoints.emplace_back(&E().CreateObject("Sit " + n, &o));
            table.servicePoints.emplace_back(&E().CreateObject("Service " + n, &o));
        }
        Frames(1);  // seats are made on the first frame
        return table;
    }
    game::Customer& MakeCustomer(const std::string& name) {
        return E().CreateObject(name).AddComponent<game::Customer>();
    }
};

TEST_F(TableTest, SeatsFillInOrderUntilTheTableIsFull) {
    game::Table& table = MakeTable(4);
    EXPECT_EQ(table.SeatCount(), 4);
    std::vector<game::Customer*> sitters;
    for (int i = 0; i < 4; ++i) {
        // Asked before each assignment: with three of four seats taken the table is still
        // available.
        EXPECT_TRUE(table.IsAvailable()) << i;
        sitters.push_back(&MakeCustomer("Customer " + std::to_string(i)));
        table.ACharacterAssigned(sitters.back()->Owner());
        EXPECT_EQ(table.SeatOf(sitters.back()->Owner()), i);
    }
    EXPECT_FALSE(table.IsAvailable());
    game::Customer& fifth = MakeCustomer("Fifth");
    // A full table ignores the request without moving anyone, which leaves this customer seatless
    // for the fallback check below.
    table.ACharacterAssigned(fifth.Owner());
    EXPECT_FALSE(table.IsCharacterAssigned(fifth.Owner()));

    // Points by seat; someone without a seat gets the first seat's.
    EXPECT_EQ(table.GetTargetSitPoint(sitters[2]->Owner())->Name(), "Sit 2");
    EXPECT_EQ(table.GetTargetInteractPoint(sitters[3]->Owner())->Name(), "Interact 3");
    EXPECT_EQ(table.GetTargetServicePoint(sitters[1]->Owner())->Name(), "Service 1");
    EXPECT_EQ(table.GetTargetSitPoint(fifth.Owner())->Name(), "Sit 0");
}

TEST_F(TableTest, AnEatenTrayLeavesTrashThatKeepsTheSeatUntilPickedUp) {
    game::Table& table = MakeTable(2);
    game::Customer& withTray = MakeCustomer("With Tray");
    game::Customer& without = MakeCustomer("Without");
    engine::SceneObject& trayObject = E().CreateObject("Tray");
    game::Service& tray = trayObject.AddComponent<game::Service>();
    // The trash starts as an inactive child of the tray. It has to be detached before the tray is
    // destroyed, or it would go with its parent.
    engine::SceneObject& trashObject = E().CreateObject("Service Trash", &trayObject);
    tray.serviceTrash = &trashObject.AddComponent<game::ServiceTrash>();
    trashObject.SetActive(false);
    withTray.SetService(&tray);
    // This reference turns false once the object is destroyed, so it can be tested after the tray
    // is gone where a raw pointer could not.
    const engine::Ref<engine::SceneObject> trayRef(&trayObject);
    table.ACharacterAssigned(withTray.Owner());
    table.ACharacterAssigned(without.Owner());

    // The leaver holds a tray, so seat 0 is not emptied but passes to the trash, which remembers
    // the table and the index 0 to free later.
    table.ACharacterLeaved(withTray.Owner());
    // The trash is out in the world, shown, in the seat; the tray itself is gone.
    EXPECT_TRUE(table.AssignedCharacters()[0].Is(&trashObject));
    EXPECT_TRUE(trashObject.IsActive());
    EXPECT_EQ(trashObject.Parent(), nullptr);
    EXPECT_EQ(tray.serviceTrash->GetTable(), &table);
    EXPECT_EQ(tray.serviceTrash->CharacterIndex(), 0);
    table.ACharacterLeaved(without.Owner());
    // Without a tray there is nothing to clear up, and seat 1 is free at once.
    EXPECT_FALSE(table.AssignedCharacters()[1]);
    // The tray is checked only after a frame, which gives its destruction time to take effect.
    Frames(1);
    EXPECT_FALSE(trayRef);

    // Picking the trash up frees the seat, once.
    game::Customer& player = MakeCustomer("Player");
    game::ServiceTrash& trash = *trashObject.Get<game::ServiceTrash>();
    trash.Interacted(player);
    EXPECT_FALSE(table.AssignedCharacters()[0]);
    // A second pickup must not report to the table again. If it did, the seat would no longer hold
    // the trash and the table would log the missing index.
    engine::LogCapture log;
    trash.Interacted(player);
    EXPECT_EQ(log.Count("Missing character index!"), 0);

    // A seat given up before the meal leaves nothing behind.
    table.ACharacterAssigned(withTray.Owner());
    EXPECT_TRUE(table.ReleaseSeat(withTray.Owner()));
    EXPECT_FALSE(table.AssignedCharacters()[0]);
}

TEST_F(TableTest, LeavingWithoutASeatIsAWarningAndChangesNothing) {
    game::Table& table = MakeTable(1);
    game::Customer& sitter = MakeCustomer("Sitter");
    game::Customer& stranger = MakeCustomer("Stranger");
    table.ACharacterAssigned(sitter.Owner());
    // Capturing starts after the seating, so the one warning can only come from the stranger's
    // departure.
    engine::LogCapture log;
    table.ACharacterLeaved(stranger.Owner());
    EXPECT_EQ(log.Count("Missing character index!"), 1);
    EXPECT_TRUE(table.AssignedCharacters()[0].Is(&sitter.Owner()));
}

TEST_F(TableTest, ATableWithoutSitPointsHasNoSeatsAndSaysSoOnce) {
    // Opened before the table is made, because MakeTable already runs the frame on which seats are
    // made and a later capture could miss the message. The five extra frames and the refused
    // assignment would then expose a repeat.
    engine::LogCapture log;
    game::Table& table = MakeTable(0);
    Frames(5);
    game::Customer& customer = MakeCustomer("Customer");
    EXPECT_EQ(table.SeatCount(), 0);
    EXPECT_FALSE(table.IsAvailable());
    table.ACharacterAssigned(customer.Owner());
    EXPECT_FALSE(table.IsCharacterAssigned(customer.Owner()));
    // The fallback to the first seat's point has no first seat to use here, so the result is null
    // and callers must be ready for it.
    EXPECT_EQ(table.GetTargetSitPoint(customer.Owner()), nullptr);
    EXPECT_EQ(log.Count("The table has no sit points: it gives no seats"), 1);
    // Reporting someone who never sat there is the usual warning, and nothing more.
    table.ACharacterLeaved(customer.Owner());
    EXPECT_EQ(log.Count("Missing character index!"), 1);
    EXPECT_EQ(log.Count("The table has no sit points: it gives no seats"), 1);
}

}  // namespace
