# cmake -DSETUP=FILE -DPROGRAMS=FILE -DOUTPUT=FILE -P JoinBankSource.cmake
# Writes a bank source made of SETUP's channel setup and the programs of the bank source
# PROGRAMS, so a setup can reuse the factory sounds without a copy that drifts from them.
file(READ "${SETUP}" setup)
file(READ "${PROGRAMS}" bank)
string(FIND "${bank}" "\nprogram 0\n" start)
if(start EQUAL -1)
    message(FATAL_ERROR "${PROGRAMS}: no 'program 0' block")
endif()
string(SUBSTRING "${bank}" ${start} -1 programs)
file(WRITE "${OUTPUT}.part" "${setup}${programs}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
