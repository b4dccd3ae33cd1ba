// Tarn, the program the operator starts: it brings the console up behind its
// log-in window and ends from that window's Quit.
#include "tarn/TarnApp.h"

int main()
{
    CTarnApp app(nullptr);
    const int started = app.Start();
    if (started != 0)
        return started;
    const int result = app.Run();
    app.ShutDown();
    return result;
}
