// The program's seven windows, one program-wide reference each, set as they are created.
#pragma once

namespace vatro {

class TLomake;
class TAboutBox;
class TReb_Lomake;
class TOptions;
class TlVarmLomake;
class TlShutDown;
class Tvaroitus;

extern TLomake* Lomake;
extern TAboutBox* AboutBox;
extern TReb_Lomake* Reb_Lomake;
extern TOptions* Options;
extern TlVarmLomake* lVarmLomake;
extern TlShutDown* lShutDown;
extern Tvaroitus* varoitus;

}  // namespace vatro
