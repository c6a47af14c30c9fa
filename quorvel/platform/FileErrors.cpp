// What a failed Linux call means to DOS: its error number, or the code of
// the critical error it raises.
#include "platform/FilesInternal.h"

#include <cerrno>

namespace Files {

Outcome FromErrno(int err, Doing doing) {
    switch (err) {
        case 0: return Outcome{};
        case ENOENT: return Dos(Error::FileNotFound);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return Dos(Error::PathNotFound);
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
        case ETXTBSY:
        case EBUSY: return Dos(Error::AccessDenied);
        case EMFILE:
        case ENFILE: return Dos(Error::TooManyFiles);
        case EBADF: return Dos(Error::InvalidHandle);
        case ENOMEM: return Dos(Error::NoMemory);
        case EXDEV: return Dos(Error::NotSameDevice);
        case EINVAL: return Dos(Error::InvalidFunction);
        case EROFS: return Crit(Critical::WriteProtected);
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case EMEDIUMTYPE:
        case ETIMEDOUT:
        case EHOSTDOWN: return Crit(Critical::DriveNotReady);
        case EIO:
            switch (doing) {
                case Doing::Reading: return Crit(Critical::ReadFault);
                case Doing::Writing: return Crit(Critical::WriteFault);
                case Doing::Naming: return Crit(Critical::GeneralFailure);
            }
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            // Data that cannot be written is a write fault; a directory that
            // takes no more names is refused as DOS refuses a full one.
            if (doing == Doing::Writing) return Crit(Critical::WriteFault);
            return Dos(Error::AccessDenied);
        default: break;
    }
    return Dos(Error::GeneralFailure);
}

}  // namespace Files
