// The receiver of the engine's outbound macros: the front end's proxy, or a test's own receiver.
#pragma once

class CMacro;

// CEngine::DeliverToProxy calls Receive on the GUI thread, once per queued macro in queue order,
// while it holds the engine's outbound lock. Receive may put requests on the inbound queue
// (CEngine::SendToEngine) but must not call CEngine::DeliverToProxy, SendToProxy or NotifyProxy,
// and keeps no reference to the macro after it returns.
class CMacroReceiver
{
public:
    virtual ~CMacroReceiver() = default;
    virtual void Receive(const CMacro& macro) = 0;
};
