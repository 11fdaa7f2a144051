// The game binary killed outright in the middle of service, and started again on the same data: the
// orders the counter had saved come back, each with a customer waiting for it in the service line.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

using Json = nlohmann::json;

// The counter's saved waiting orders as the store file holds them now (empty when not saved yet).
std::vector<std::string> SavedOrders(const fs::path& file) {
    std::vector<std::string> orders;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return orders;
    }
    sqlite3_busy_timeout(db, 200);
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db, "SELECT text_value FROM preferences WHERE key = 'ServiceSpot_Save'", -1,
                           &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        if (const unsigned char* value = sqlite3_column_text(statement, 0))
            text = reinterpret_cast<const char*>(value);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    const Json save = Json::parse(text, nullptr, false);
    if (save.is_object() && save["CustomerOrderIDs"].is_array())
        for (const Json& id : save["CustomerOrderIDs"]) orders.push_back(id.get<std::string>());
    return orders;
}

class ServiceKillTest : public ::testing::Test {
protected:
    ServiceKillTest()
        : _dir(fs::temp_directory_path() / ("fryday-service-kill-" + std::to_string(::getpid()))) {
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        // Serve whoever reaches the desk: only the starter meal is on the menu, and picking its two
        // products saves the order at the counter. The picks are tried again until someone is there;
        // the customer then waits to pay, and the game runs on until it is killed.
        std::ofstream script(_dir / "serve.txt");
        script << "pref set IsTutorialCompleted 1\n"
                  "frames 900\n"
                  "teleport -5 0 3.9\n"
                  "aim Cashier Desk\n"
                  "frames 3\n"
                  "key press E\n";
        for (int attempt = 0; attempt < 12; ++attempt)
            script << "frames 240\nclick Classic Burger Button\nframes 3\nclick Crispy Fries Button\n";
        script << "frames 1000000\n";
    }
    ~ServiceKillTest() override { fs::remove_all(_dir); }

    fs::path Data() const { return _dir / "data"; }

    pid_t Start(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {FRYDAY_BINARY,          "--headless", "--seed",       "7", "--clock",
                                         "2026-06-01T09:00:00Z", "--data-dir", Data().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const pid_t child = fork();
        if (child == 0) {
            // Quiet: the log is not what is looked at.
            if (FILE* null = std::fopen("/dev/null", "w")) {
                dup2(fileno(null), STDOUT_FILENO);
                dup2(fileno(null), STDERR_FILENO);
            }
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        return child;
    }

    // Runs the serving game until the counter has saved `count` orders, then kills it; returns the
    // orders saved at the moment of the kill.
    std::vector<std::string> ServeAndKill(std::size_t count) {
        const pid_t child = Start({"--script", (_dir / "serve.txt").string()});
        EXPECT_GT(child, 0);
        std::vector<std::string> saved;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (std::chrono::steady_clock::now() < deadline) {
            saved = SavedOrders(Data() / "prefs.sqlite");
            if (saved.size() >= count) break;
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child) {
                ADD_FAILURE() << "the game ended before it was killed";
                return saved;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(child, SIGKILL);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_GE(saved.size(), count) << "no order was saved in time";
        return saved;
    }

    fs::path _dir;
};

TEST_F(ServiceKillTest, WaitingOrdersComeBackWithTheirCustomersAfterTheGameIsKilled) {
    // Killed with one order entered; started again, the restored customer waits in the service line
    // while the next one is served, and the game is killed again.
    const std::vector<std::string> first = ServeAndKill(1);
    ASSERT_EQ(first.size(), 1u);
    const std::vector<std::string> second = ServeAndKill(2);
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second.front(), first.front()) << "the order saved before the first kill is kept";

    // Once more, only to look: every saved order is back at the counter, in order, each with its own
    // customer, who is in the service line and was not charged again.
    const fs::path dump = _dir / "after.json";
    const pid_t child = Start({"--frames", "240", "--dump-state", dump.string()});
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream in(dump);
    const Json state = Json::parse(in, nullptr, false);
    ASSERT_TRUE(state.is_object());
    const Json orders = state["serviceSpots"][0]["orders"];
    ASSERT_EQ(orders.size(), second.size()) << orders.dump();
    for (std::size_t i = 0; i < second.size(); ++i) {
        EXPECT_EQ(orders[i]["menu"], second[i]);
        ASSERT_TRUE(orders[i]["customer"].is_string()) << "order " << i << " came back without its customer";
        bool waiting = false;
        for (const Json& c : state["customers"])
            if (c["name"] == orders[i]["customer"])
                waiting = c["line"] == "Service Line" || c["state"] == "WaitingForServiceLine";
        EXPECT_TRUE(waiting) << orders[i]["customer"]
                             << " is not waiting for its tray: " << state["customers"].dump();
    }
    EXPECT_EQ(state["stuckRemoved"], 0);
}

}  // namespace
