// Another program on the same database, for the tests of what the program
// does when it is not alone: run as a process of its own, it takes the lock
// its mode names, says so on standard output and waits.
//
//   database-holder write PATH       an open write transaction with one new
//                                    bank (code 9001); a line "commit" or
//                                    "rollback" on standard input ends it
//   database-holder exclusive PATH   an exclusive lock until standard input
//                                    gives a line or ends
//   database-holder endless PATH     a transaction that writes banks and
//                                    never commits; "writing" once its pages
//                                    are in the file itself, for a test to
//                                    kill it

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

bool run(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "database-holder: %s: %s\n", sql, error ? error : "");
        sqlite3_free(error);
        return false;
    }
    return true;
}

void say(const char *word)
{
    std::printf("%s\n", word);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const std::string mode = argv[1];
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[2], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    std::string line;
    if (mode == "write") {
        if (!run(db, "begin immediate") || !run(db, "insert into bank (bank_code, bank_name) values (9001, 'held')"))
            return 1;
        say("held");
        std::getline(std::cin, line);
        return run(db, line == "commit" ? "commit" : "rollback") ? 0 : 1;
    }
    if (mode == "exclusive") {
        if (!run(db, "begin exclusive"))
            return 1;
        say("held");
        std::getline(std::cin, line);
        run(db, "rollback");
        return 0;
    }
    if (mode == "endless") {
        // A small page cache makes the engine write changed pages into the
        // database file before the commit, the old pages saved in the journal.
        if (!run(db, "pragma cache_size = 2") || !run(db, "begin"))
            return 1;
        const std::string filler(2000, 'x');
        for (int code = 100000; code < 100000 + 2000; ++code) {
            const std::string insert =
                "insert into bank (bank_code, bank_name) values (" + std::to_string(code) + ", '" + filler + "')";
            if (!run(db, insert.c_str()))
                return 1;
            if (code == 100000 + 200)
                say("writing");
        }
        // Never committed: the test ends it first.
        std::getline(std::cin, line);
        return 0;
    }
    return 2;
}
