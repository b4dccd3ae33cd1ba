#pragma once
// A minimal blocking HTTP/1.1 GET client over one TCP socket. The caller reads the
// body itself with Receive once SendRequest has read the response header.
//
// This class is the one piece of Vantry that other programs may link against, so it
// keeps default visibility while the rest of the library is hidden.
#include <string>

#ifndef VANTRY_EXPORT
#define VANTRY_EXPORT __attribute__((visibility("default")))
#endif

class VANTRY_EXPORT CHttpSocket {
public:
    static constexpr int kNoSocket = -1;
    static constexpr int kResponseHeaderCapacity = 1024;

    // Defined out of line so that every member is an exported symbol. A copy holds
    // the same descriptor as its original.
    CHttpSocket();
    CHttpSocket(const CHttpSocket& other);
    CHttpSocket& operator=(const CHttpSocket& other);
    // Leaves the socket open: copies may still hold the same descriptor.
    virtual ~CHttpSocket();

    int Init();
    int Socket();
    // Always connects to port 80; `port` is only remembered.
    int Connect(const char* host, int port);
    // The five trailing arguments are accepted for the callers' shape and not read.
    const char* FormatRequestHeader(const char* host, const char* path, long& length, const char* = nullptr,
                                    const char* = nullptr, long = 0, long = 0, int = 0);
    int SendRequest(const char* request = nullptr, long length = 0);
    long Receive(char* buffer, long size);
    int GetRequestHeader(char* buffer, int size) const;
    // kind 0: receive time-out; any other kind: send time-out.
    int SetTimeout(int milliseconds, int kind);
    const char* GetResponseHeader(int& length);
    // A response header not whole this many milliseconds after its read began ends
    // there, as a failed receive ends it; noticed at the byte after the limit, so at
    // most one receive time-out later. 0, the default, sets no limit.
    void SetResponseHeaderLimit(unsigned long long milliseconds) { m_headerLimitMs = milliseconds; }
    // True when the last GetResponseHeader read a header and its limit ended it.
    bool ResponseHeaderTimedOut() const { return m_headerTimedOut; }
    int GetResponseLine(char* buffer, int size);
    int GetField(const char* name, char* value, int size);
    int GetServerState();
    int CloseSocket();
    int UnInit();
    // Wakes a thread blocked in Receive on this socket without closing it, so that
    // only the owning thread ever closes the descriptor.
    int Shutdown();

    int GetSocketHandle() const { return SocketHandle; }
    bool IsConnected() const { return Connected != 0; }
    int GetPort() const { return Port; }
    const char* GetHostAddress() const { return HostAddress.c_str(); }

private:
    std::string RequestHeader;
    std::string ResponseHeader;
    int Port = 80;
    std::string HostAddress;
    int Connected = 0;
    int SocketHandle = kNoSocket;
    int LineCursor = 0;
    int ResponseHeaderRead = 0;
    int ResponseHeaderLength = -1;
    unsigned long long m_headerLimitMs = 0;
    bool m_headerTimedOut = false;
};

// Host and path of an "http://host[:port]/path" address; the port is dropped, since
// the client always uses port 80. An address without a host gives false.
bool SplitHttpUrl(const std::string& url, std::string& host, std::string& path);
