/*
 * Binds a probe socket to find a free UDP port, writes the configuration into a fresh temporary
 * folder and forks the daemon on both. The destructor stops the child before it deletes the
 * folder. Construction returns without waiting for the daemon to answer, so a first request may
 * come too early.
 */
#pragma once
// A real snmpd on a loopback port, started by a test and stopped with it. The
// configuration lines are the daemon's own (communities, overridden objects).
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sdktest {

class SnmpdProcess {
public:
    explicit SnmpdProcess(const std::string& config) {
        int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        // Port 0 was bound, so the kernel chose one; this reads it back.
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        ::close(s);
        char dir[] = "/tmp/nuvex-snmpd-XXXXXX";
        // On failure pid stays -1 and folder empty, which the destructor skips.
        if (!mkdtemp(dir)) return;
        folder = dir;
        std::ofstream(folder + "/snmpd.conf") << config;
        pid = fork();
        if (pid == 0) {
            std::string listen = "udp:127.0.0.1:" + std::to_string(port);
            std::string conf = folder + "/snmpd.conf";
            std::string pidFile = folder + "/pid";
            std::string persistent = "--persistentDir=" + folder;
            // -f keeps the daemon in the foreground, so pid is the daemon itself.
            execl("/usr/sbin/snmpd", "snmpd", "-f", "-Lo", "-C", "-c", conf.c_str(), "-M", "/dev/null", "-m",
                  "", "-p", pidFile.c_str(), persistent.c_str(), listen.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails; _exit keeps the child from running on as a second test
            // process.
            _exit(127);
        }
    }
    ~SnmpdProcess() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status;
            // Up to 200 polls of 10 ms, about two seconds, for a clean end.
            for (int i = 0; i < 200 && waitpid(pid, &status, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // If the loop already reaped the child, this gives -1, not 0, and SIGKILL is skipped.
            if (waitpid(pid, &status, WNOHANG) == 0) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
            }
        }
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    SnmpdProcess(const SnmpdProcess&) = delete;
    SnmpdProcess& operator=(const SnmpdProcess&) = delete;

    static bool installed() { return access("/usr/sbin/snmpd", X_OK) == 0; }
    // False once the daemon has ended (a configuration it refused, for instance).
    bool running() const {
        int status;
        return pid > 0 && waitpid(pid, &status, WNOHANG) == 0;
    }

    std::uint16_t port = 0;
    pid_t pid = -1;
    std::string folder;
};

}  // namespace sdktest
