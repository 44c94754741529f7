#pragma once

namespace Vela
{

class VelaAppBase;

// Looks at the application from outside it: a program that hosts the application (a tool
// that plays it, a test) installs one to see it after every update, as a user would between
// two frames, and when its run ends. It may add input through the scripted input; it
// changes nothing of the run by itself.
class UpdateObserver
{
public:
    virtual ~UpdateObserver() = default;
    // After each update, once the application's own steps of it are done.
    virtual void AfterUpdate(VelaAppBase& app) = 0;
    // The main loop has ended, or the program stops on a fault the application found.
    virtual void RunEnded(VelaAppBase& /*app*/) {}
};

} // namespace Vela
