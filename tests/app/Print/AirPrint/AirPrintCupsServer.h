/*
 * Runs a private print server for the length of a test and collects the PDFs it writes. start()
 * goes step by step: it checks the tools, makes the folder and settings, launches cupsd, waits
 * until its port answers, and only then points libcups at it and adds the queue. Tests print to
 * queue() and call waitForPdfs(), which polls the queue and the output folder. stop() undoes
 * whatever start() reached, going by which of the stored names are non-empty, so it also works
 * after a start that failed half-way. The server setting is shared by the whole process.
 */
#pragma once
// A private cupsd for one test: its own server root in a temporary folder,
// listening on a free loopback port, with one cups-pdf queue on the fixture
// PPD. CUPS_SERVER points libcups (ours and Qt's) at it while it runs.
#include <cups/cups.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace airprint_test {

class CupsServer {
public:
    CupsServer() = default;
    // The object owns a process, a folder and a settings file; a copy would clean them up a second
    // time.
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;
    ~CupsServer() { stop(); }

    // Empty when the server and its queue are up; else why not.
    QString start(const QString& ppdPath) {
        // These checks come before anything is created, so a machine without the means is left
        // untouched.
        if (geteuid() != 0) return QStringLiteral("the cups-pdf backend runs only for a root cupsd");
        for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin", "/usr/lib/cups/backend/cups-pdf"})
            if (!QFileInfo::exists(QString::fromLatin1(tool)))
                return QStringLiteral("%1 is not installed").arg(tool);
        if (!QFileInfo(QStringLiteral("/etc/cups")).isWritable())
            return QStringLiteral("/etc/cups is not writable for the cups-pdf queue's settings");

        char pattern[] = "/tmp/nuvex-cupsd-XXXXXX";
        if (!mkdtemp(pattern)) return QStringLiteral("no temporary folder");
        // Kept at once, so that stop() removes the folder even if a later step fails.
        root_ = QString::fromLocal8Bit(pattern);
        // Filters run as the lp user: they must reach the temporary folder inside.
        QFile::setPermissions(root_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ExeGroup | QFile::ExeOther);
        QDir dir(root_);
        for (const char* sub : {"spool", "tmp", "cache", "state", "out"}) dir.mkdir(QString::fromLatin1(sub));
        // Every user may create files in it, but the sticky bit lets only a file's owner remove
        // it. An explicit chmod is not narrowed by the umask, as the mode of a new folder is.
        if (::chmod(dir.filePath(QStringLiteral("tmp")).toLocal8Bit().constData(), 01777) != 0)
            return QStringLiteral("cannot open the spool's temporary folder");

        port_ = freePort();
        if (port_ == 0) return QStringLiteral("no free loopback port");
        // Eight hex digits padded with zeros: 0x2a gives nuvex_airprint_0000002a. The random part
        // keeps the settings file in the shared /etc/cups apart from those of other runs.
        queue_ = QStringLiteral("nuvex_airprint_%1")
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

        write(
            QStringLiteral("cupsd.conf"),
            QStringLiteral("Listen 127.0.0.1:%1\nLogLevel warn\nBrowsing No\nWebInterface No\n"
                           "DefaultPolicy open\n<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                           "<Policy open>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                .arg(port_));
        write(QStringLiteral("cups-files.conf"),
              QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                             "StateDir %1/state\nErrorLog %1/error_log\nAccessLog %1/access_log\n"
                             "PageLog %1/page_log\nFileDevice No\n")
                  .arg(root_));
        // cups-pdf finds its settings by the name in the device URI, so this file name and the
        // cups-pdf:/ address given to lpadmin must carry the same queue name.
        pdfConf_ = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(queue_);
        QFile conf(pdfConf_);
        if (!conf.open(QIODevice::WriteOnly)) return QStringLiteral("cannot write %1").arg(pdfConf_);
        // Both output settings name the same folder, so PDFs of known and of anonymous users land
        // where waitForPdfs() looks.
        conf.write(QStringLiteral("Out %1\nAnonDirName %1\nLog %2\n").arg(outDir(), root_).toLocal8Bit());
        conf.close();

        daemon_.setProcessChannelMode(QProcess::MergedChannels);
        // With -f cupsd stays in the foreground, so daemon_ remains the server's own process,
        // which waitForPort() and stop() rely on.
        daemon_.start(QStringLiteral("/usr/sbin/cupsd"),
                      {QStringLiteral("-f"), QStringLiteral("-c"), dir.filePath(QStringLiteral("cupsd.conf")),
                       QStringLiteral("-s"), dir.filePath(QStringLiteral("cups-files.conf"))});
        if (!daemon_.waitForStarted(3000)) return QStringLiteral("cupsd does not start");
        if (!waitForPort())
            return QStringLiteral("cupsd does not listen: ") + QString::fromLocal8Bit(daemon_.readAll());

        server_ = QStringLiteral("127.0.0.1:%1").arg(port_).toLocal8Bit();
        // Set before lpadmin starts, since the child inherits the environment and must reach this
        // server and not the system's.
        setenv("CUPS_SERVER", server_.constData(), 1);
        cupsSetServer(nullptr);  // forget any server libcups met before
        QProcess admin;
        admin.setProcessChannelMode(QProcess::MergedChannels);
        admin.start(QStringLiteral("/usr/sbin/lpadmin"),
                    {QStringLiteral("-p"), queue_, QStringLiteral("-E"), QStringLiteral("-v"),
                     QStringLiteral("cups-pdf:/") + queue_, QStringLiteral("-P"), ppdPath});
        if (!admin.waitForFinished(10000) || admin.exitCode() != 0)
            return QStringLiteral("lpadmin failed: ") + QString::fromLocal8Bit(admin.readAll());
        return QString();
    }

    QString queue() const { return queue_; }
    QString outDir() const { return QDir(root_).filePath(QStringLiteral("out")); }

    // The PDFs written so far, once no job of the queue is pending; empty
    // after the time-out.
    QStringList waitForPdfs(int count, int timeoutMs = 15000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            cups_job_t* jobs = nullptr;
            // Asks for the unfinished jobs of all users. A failed query gives -1, which is not
            // zero, so the loop tries again.
            const int active =
                cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue_.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
            cupsFreeJobs(active, jobs);
            const QStringList pdfs =
                QDir(outDir()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
            // Both conditions are needed: a file may appear while its job is still writing it, and
            // an idle queue may not have received the job yet.
            if (active == 0 && pdfs.size() >= count) {
                QStringList paths;
                for (const QString& f : pdfs) paths << QDir(outDir()).filePath(f);
                return paths;
            }
            QThread::msleep(50);
        }
        return {};
    }

    void stop() {
        if (daemon_.state() != QProcess::NotRunning) {
            // cupsd is asked to end first and killed only after three seconds. It must be gone
            // before its folder is removed.
            daemon_.terminate();
            if (!daemon_.waitForFinished(3000)) {
                daemon_.kill();
                daemon_.waitForFinished(1000);
            }
        }
        if (!server_.isEmpty()) {
            unsetenv("CUPS_SERVER");
            cupsSetServer(nullptr);
            server_.clear();
        }
        if (!pdfConf_.isEmpty()) QFile::remove(pdfConf_);
        pdfConf_.clear();
        // The check matters: QDir takes an empty path for the current directory, which would then
        // be deleted.
        if (!root_.isEmpty()) QDir(root_).removeRecursively();
        root_.clear();
    }

private:
    void write(const QString& name, const QString& text) {
        QFile f(QDir(root_).filePath(name));
        if (f.open(QIODevice::WriteOnly)) f.write(text.toLocal8Bit());
    }
    static sockaddr_in loopback(quint16 port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // A port the kernel hands out, released again for cupsd to take.
    static quint16 freePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0) return 0;
        // Binding to port 0 makes the kernel choose a free port, and getsockname() then reads the
        // choice back. A failure leaves 0, which start() reports.
        sockaddr_in a = loopback(0);
        socklen_t len = sizeof a;
        quint16 port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(fd);
        return port;
    }
    bool waitForPort() {
        QElapsedTimer clock;
        clock.start();
        // Gives up after five seconds, or at once when cupsd has exited, for instance over a bad
        // setting.
        while (clock.elapsed() < 5000 && daemon_.state() == QProcess::Running) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a = loopback(port_);
            // An accepted connection is the proof that cupsd listens; the socket is closed again
            // either way.
            const bool up = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
            if (fd >= 0) ::close(fd);
            if (up) return true;
            QThread::msleep(30);
        }
        return false;
    }

    QString root_, queue_, pdfConf_;
    QByteArray server_;
    quint16 port_ = 0;
    QProcess daemon_;
};

}  // namespace airprint_test
