// The receiver of the engine's outbound macros: the front end's proxy, or a test's own receiver.
#pragma once

class CMacro;

// CEngine::DeliverToProxy calls Receive on the GUI thread, once per queued macro in queue order,
// after it took the queue out under the engine's outbound lock (no engine lock is held during
// Receive). Receive may put requests on the inbound queue (CEngine::SendToEngine); it must not
// call CEngine::DeliverToProxy (later macros would overtake the rest of the batch); macros it
// queues through SendToProxy or NotifyProxy wait for the next delivery. It keeps no reference to
// the macro after it returns.
class CMacroReceiver
{
public:
    virtual ~CMacroReceiver() = default;
    virtual void Receive(const CMacro& macro) = 0;
};
