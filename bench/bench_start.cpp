// From the program's start to its login window on the screen, beside two
// floors: a tiny program that shows an empty Qt 6 dialog, and the same
// program showing the login window's texts and fields and nothing else. Each
// run starts the process on an X server of the benchmark's own (Xvfb, no
// window manager, so that every window mapped at the top is told to the root
// window) with a session bus of its own, and stops the clock when the window
// with the expected title is mapped; the process is then killed. All are
// measured the same way.
//
// The program runs on a copy of the delivered cheque.db and on one with
// 1,000,000 issued cheques (164 MiB), each after a clean end (the mark beside
// the file says it is as the program left it) and without the mark (as after
// a killed program: the quick check runs on its thread while the window
// shows). Run interleaved, with medians:
//   bench_start --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//               --benchmark_report_aggregates_only=true

#include "BenchChequeDatabase.h"

#include "data/safety/CleanEndMark.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// An X server of the benchmark's own, and a client that watches its root.
class Display
{
public:
    Display()
    {
        const QString server = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (server.isEmpty())
            return;
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return;
        const std::string fd = std::to_string(pipeEnds[1]);
        const std::string path = server.toStdString();
        std::vector<std::string> arguments{path, "-displayfd", fd, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_server, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            return;
        ::close(pipeEnds[1]);
        char number[16] = {};
        const ssize_t read = ::read(pipeEnds[0], number, sizeof number - 1);
        ::close(pipeEnds[0]);
        if (read <= 0)
            return;
        m_name = ":" + std::to_string(std::atoi(number));
        m_connection = xcb_connect(m_name.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        m_titleAtom = atom("_NET_WM_NAME");
        xcb_flush(m_connection);
        m_ready = true;
    }
    ~Display()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        if (m_server > 0) {
            ::kill(m_server, SIGTERM);
            ::waitpid(m_server, nullptr, 0);
        }
    }

    bool ready() const { return m_ready; }
    const std::string &name() const { return m_name; }

    // Forgets what earlier runs mapped.
    void drain()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // Waits up to `timeout` for a window titled `title` to be mapped.
    bool waitForMapped(const QByteArray &title, std::chrono::milliseconds timeout)
    {
        const Clock::time_point end = Clock::now() + timeout;
        pollfd descriptor{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (Clock::now() < end) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
                ::poll(&descriptor, 1, int(left.count()) + 1);
                continue;
            }
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            std::free(event);
            if (mapped && titleOf(window) == title)
                return true;
        }
        return false;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    }
    QByteArray titleOf(xcb_window_t window)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, m_titleAtom, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr);
        QByteArray title;
        if (reply)
            title = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        return title;
    }

    pid_t m_server = 0;
    std::string m_name;
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
    xcb_atom_t m_titleAtom = XCB_ATOM_NONE;
    bool m_ready = false;
};

Display &display()
{
    static Display shared;
    return shared;
}

// The environment of a started program: this one's, with `changes` set.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>> &changes)
{
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string entry(*variable);
        bool changed = false;
        for (const auto &[name, value] : changes)
            changed = changed || entry.rfind(name + "=", 0) == 0;
        if (!changed)
            variables.push_back(entry);
    }
    for (const auto &[name, value] : changes)
        variables.push_back(name + "=" + value);
    return variables;
}

// A session bus of the benchmark's own, as every desktop has one. Without
// it each Qt program, the floors as well, would start a helper that looks
// for a bus and fails: time no user's start spends. Where dbus-daemon is
// missing the programs run without a bus, all alike.
class SessionBus
{
public:
    SessionBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        int pipeEnds[2];
        if (::pipe(pipeEnds) != 0)
            return;
        const std::string path = daemon.toStdString();
        std::vector<std::string> arguments{path, "--session", "--nofork",
                                           "--print-address=" + std::to_string(pipeEnds[1])};
        std::vector<char *> argv;
        for (std::string &argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const bool started = posix_spawn(&m_daemon, path.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
        ::close(pipeEnds[1]);
        char address[512] = {};
        const ssize_t read = started ? ::read(pipeEnds[0], address, sizeof address - 1) : 0;
        ::close(pipeEnds[0]);
        if (read > 0)
            m_address = std::string(address, size_t(read));
        while (!m_address.empty() && (m_address.back() == '\n' || m_address.back() == ' '))
            m_address.pop_back();
    }
    ~SessionBus()
    {
        if (m_daemon > 0) {
            ::kill(m_daemon, SIGTERM);
            ::waitpid(m_daemon, nullptr, 0);
        }
    }
    const std::string &address() const { return m_address; }

private:
    pid_t m_daemon = 0;
    std::string m_address;
};

// What every started program runs with: the benchmark's display and bus.
std::vector<std::pair<std::string, std::string>> desktop()
{
    static SessionBus bus;
    std::vector<std::pair<std::string, std::string>> variables{{"DISPLAY", display().name()},
                                                               {"QT_QPA_PLATFORM", "xcb"}};
    if (!bus.address().empty())
        variables.emplace_back("DBUS_SESSION_BUS_ADDRESS", bus.address());
    return variables;
}

// Starts `program` with `arguments`, waits for its window titled `title`
// and kills it; the time from the start to the window mapped, or nothing
// when it never came.
std::optional<double> secondsToWindow(const std::string &program, std::vector<std::string> arguments,
                                      const QByteArray &title, std::vector<std::string> environment)
{
    Display &screen = display();
    screen.drain();
    std::vector<char *> envp;
    for (std::string &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    arguments.insert(arguments.begin(), program);
    std::vector<char *> argv;
    for (std::string &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const Clock::time_point started = Clock::now();
    if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return std::nullopt;
    const bool shown = screen.waitForMapped(title, std::chrono::seconds(30));
    const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    return shown ? std::optional<double>(seconds) : std::nullopt;
}

// state.range(0): 0 for the empty dialog, 1 for the one with the login
// window's texts.
void QtDialog(benchmark::State &state)
{
    if (!display().ready()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    const std::vector<std::string> environment = environmentWith(desktop());
    std::vector<std::string> arguments;
    if (state.range(0) == 1)
        arguments.emplace_back("--texts");
    for (auto _ : state) {
        const std::optional<double> seconds = secondsToWindow(EMPTY_QT_DIALOG, arguments, "empty dialog", environment);
        if (!seconds) {
            state.SkipWithError("the dialog did not show");
            return;
        }
        state.SetIterationTime(*seconds);
    }
}

// A program folder for the program: a copy of the delivered cheque.db, or
// one with a million issued cheques, past the first runs (whose notice would
// show before the login).
struct ProgramFolderCopy
{
    explicit ProgramFolderCopy(int cheques)
    {
        if (cheques > 0) {
            built.emplace(cheques);
            built->database.execute(QStringLiteral("update parameter set var_value = '10' where var_name = 'run_num'"));
            built->database.close();
            folder = built->folder.path();
        } else {
            folder = own.path();
            const QString copy = own.filePath(QStringLiteral("cheque.db"));
            QFile::copy(QDir(QStringLiteral(CHEQUE_PROGRAM_DIR)).filePath(QStringLiteral("cheque.db")), copy);
            QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            SqlDatabase database;
            database.open(copy);
            database.execute(QStringLiteral("update parameter set var_value = '10' where var_name = 'run_num'"));
        }
    }
    QString database() const { return folder + QStringLiteral("/cheque.db"); }

    QTemporaryDir own;
    std::optional<BenchChequeDatabase> built;
    QString folder;
    QTemporaryDir config;
    QTemporaryDir runtime;
};

ProgramFolderCopy &folderWith(int cheques)
{
    static ProgramFolderCopy delivered(0);
    static std::unique_ptr<ProgramFolderCopy> million;
    if (cheques == 0)
        return delivered;
    if (!million)
        million = std::make_unique<ProgramFolderCopy>(cheques);
    return *million;
}

// state.range(0): the issued cheques (0: the delivered database);
// state.range(1): 1 after a clean end, 0 without the mark.
void ProgramToLoginWindow(benchmark::State &state)
{
    if (!display().ready()) {
        state.SkipWithError("Xvfb is not installed or did not start");
        return;
    }
    const ProgramFolderCopy &folder = folderWith(int(state.range(0)));
    const bool cleanEnd = state.range(1) == 1;
    std::vector<std::pair<std::string, std::string>> variables = desktop();
    variables.insert(variables.end(),
                     {
                         {"CHEQUE_PROGRAM_DIR", folder.folder.toStdString()},
                         {"XDG_CONFIG_HOME", folder.config.path().toStdString()},
                         {"XDG_RUNTIME_DIR", folder.runtime.path().toStdString()},
                         {"CHEQUE_CREDENTIAL_BACKEND", "sealed"},
                     });
    const std::vector<std::string> environment = environmentWith(variables);
    const QByteArray title = QStringLiteral("ورود به نرم افزار").toUtf8();
    for (auto _ : state) {
        // The mark the program leaves at its clean end, or none, as after a
        // program that was killed (the killed runs here leave none).
        if (cleanEnd)
            WriteCleanEndMark(folder.database());
        else
            QFile::remove(CleanEndMarkPath(folder.database()));
        const std::optional<double> seconds = secondsToWindow(CHEQUE_PROGRAM, {}, title, environment);
        if (!seconds) {
            state.SkipWithError("the login window did not show");
            return;
        }
        state.SetIterationTime(*seconds);
    }
    state.counters["MiB"] = double(QFile(folder.database()).size()) / (1024 * 1024);
}

} // namespace

BENCHMARK(QtDialog)->ArgName("texts")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ProgramToLoginWindow)
    ->ArgNames({"cheques", "clean_end"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1000000, 1})
    ->Args({1000000, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
