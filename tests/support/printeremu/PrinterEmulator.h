#pragma once
// A network label printer on 127.0.0.1 for tests, written from the printers'
// byte layouts and sharing no code with the SDK: a raw print port (TCP) that
// records what arrives and can stall or drop the connection on cue, and an
// SNMPv1 agent (UDP) that answers the IEEE 1284 device identifier, the 32-byte
// status reply of a given model and medium, the host-resources printer status
// and the transfer objects. Both listen on ephemeral ports.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace printeremu {

struct StatusReply {
    std::uint8_t seriesCode = 0x34;
    std::uint8_t modelCode = 0x70;
    std::uint8_t errorByte1 = 0;   // byte 8
    std::uint8_t errorByte2 = 0;   // byte 9
    std::uint8_t mediaWidth = 12;  // byte 10
    std::uint8_t mediaType = 1;    // byte 11
    std::uint8_t mediaLength = 0;  // byte 17
    std::uint8_t statusType = 0;   // byte 18
    // The reply's size: a printer cut off mid-reply answers fewer bytes, a
    // broken one more (padded with zeros).
    std::size_t length = 32;
    std::vector<std::uint8_t> bytes() const;
};

// The 32-byte transfer status reply (header 81 20 42) answered while files
// are transferred; by default a printer ready for the next step.
struct TransferStatusReply {
    std::uint8_t errorByte1 = 0;  // byte 8
    std::uint8_t errorByte2 = 0;  // byte 9
    std::uint8_t statusType = 0;  // byte 18
    std::size_t length = 32;      // as in StatusReply
    std::vector<std::uint8_t> bytes() const;
};

class PrinterEmulator {
public:
    PrinterEmulator();
    // A second printer beside the first: another loopback address (such as
    // "127.0.0.2"), on the given ports or, with 0, ephemeral ones.
    PrinterEmulator(const std::string& address, std::uint16_t printPort, std::uint16_t snmpPort);
    ~PrinterEmulator();
    PrinterEmulator(const PrinterEmulator&) = delete;
    PrinterEmulator& operator=(const PrinterEmulator&) = delete;

    std::uint16_t printPort() const { return printPort_; }
    std::uint16_t snmpPort() const { return snmpPort_; }

    // Goes down and comes up again as a printer that restarts: every print
    // connection is closed, and it listens again on the same ports. What it
    // was told to answer and what it recorded stay.
    void restart();

    // What the agent answers.
    void setDeviceId(const std::string& id);
    void setStatus(const StatusReply& status);
    void setTransferStatus(const TransferStatusReply& status);
    void setCommunity(const std::string& community);
    void setPrinterStatus(int hrPrinterStatus);
    // Any further object, answered as an octet string (the template list
    // count and header objects, for instance).
    void setObject(const std::string& oid, const std::vector<std::uint8_t>& octets);
    // Cues of the agent: say nothing; answer with a request id off by one
    // first; answer from another port first.
    void setSilent(bool silent);
    // Say nothing once this many print bytes have come in (0: never): a job
    // of a few pages may otherwise have asked its last status before a test
    // could turn the agent silent.
    void setSilentAfter(std::size_t bytes);
    void setWrongRequestIdFirst(bool on);
    void setOtherPortFirst(bool on);

    // Cues of the print port: stop reading (the sender's buffers fill); drop
    // the connection after so many bytes (0: never), in one of three ways.
    enum class Drop {
        Close,     // close it: the kernel resets it when unread bytes remain
        Graceful,  // end the stream (FIN) and throw away what still arrives
        Reset,     // abort it (RST)
    };
    void setStall(bool stall);
    // Pulled away once exactly this many print bytes have come in (0:
    // never): it stops reading and answering there, in the middle of a
    // page if that is where the count falls.
    void setPulledAfter(std::size_t bytes);
    void setDropAfter(std::size_t bytes, Drop how = Drop::Close);
    // When the last connection was dropped on cue.
    std::chrono::steady_clock::time_point droppedAt() const;

    // Answers on the print port: called with every chunk that arrives; what it
    // returns goes back on the same connection.
    using Responder = std::function<std::vector<std::uint8_t>(const std::uint8_t*, std::size_t)>;
    void setResponder(Responder responder);
    // Cue of the answers: the first `bytes` of the next answer go out alone, the
    // rest after a pause, as a printer's reply may arrive in two pieces.
    void setSplitNextAnswer(std::size_t bytes, int pauseMilliseconds);

    std::vector<std::uint8_t> received() const;
    // Forgets what arrived, for a run that prints again and again.
    void clearReceived();
    std::size_t connections() const;
    std::size_t snmpRequests() const;
    // Waits (really, bounded) until this many bytes have arrived.
    bool waitForBytes(std::size_t count, int milliseconds) const;
    // Waits (really, bounded) until no print connection is open: every sender
    // has closed its end and all it sent before has been taken in. A job's
    // completion can come before the printer has read its last bytes.
    bool waitUntilConnectionsClosed(int milliseconds) const;

private:
    void listenAndServe();
    void stopServing();
    void tcpLoop();
    void udpLoop();
    void waitUntilPrintDataIsRead();
    std::vector<std::uint8_t> answer(const std::uint8_t* data, std::size_t n, bool& replied, bool wrongId);

    int tcpFd_ = -1, udpFd_ = -1, otherUdpFd_ = -1, wake_[2] = {-1, -1};
    std::uint16_t printPort_ = 0, snmpPort_ = 0;
    std::string address_ = "127.0.0.1";
    std::thread tcpThread_, udpThread_;
    mutable std::mutex m_;
    std::string deviceId_ = "MFG:Tavimo;CMD:PT-CBP;MDL:HV-2120NWB;CLS:PRINTER;";
    StatusReply status_;
    TransferStatusReply transferStatus_;
    std::string community_ = "vormaplu";
    int hrPrinterStatus_ = 3;
    std::map<std::string, std::vector<std::uint8_t>> objects_;
    bool silent_ = false, wrongIdFirst_ = false, otherPortFirst_ = false;
    bool stall_ = false;
    std::size_t dropAfter_ = 0, silentAfter_ = 0, pulledAfter_ = 0;
    Drop dropHow_ = Drop::Close;
    std::chrono::steady_clock::time_point droppedAt_{};
    std::vector<std::uint8_t> received_;
    Responder responder_;
    std::size_t splitAt_ = 0;
    int splitPauseMs_ = 0;
    std::size_t connections_ = 0, snmpRequests_ = 0;
    // The print connections and whether one is being read, so that a status
    // request is answered only after what was sent before it has been taken in.
    std::vector<int> openClients_;
    bool reading_ = false;
    // Told whenever the print port has taken in a piece, so a status request
    // waiting behind print data is answered as soon as the data is in.
    std::condition_variable dataTakenIn_;
};

}  // namespace printeremu
