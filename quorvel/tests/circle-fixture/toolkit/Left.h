// Two modules of one folder that include each other: the check must refuse it.
#pragma once
