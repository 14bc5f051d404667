# The layouts of the issue database and of the status table.
quorvel-dbf create Maindb.dbf --schema main
quorvel-dbf info Maindb.dbf
quorvel-dbf create Subdb.dbf --schema sub
quorvel-dbf info Subdb.dbf
quorvel-dbf create status.dbf --schema status
quorvel-dbf info status.dbf
@size status.dbf
@hex status.dbf 96 2

# An existing file is never replaced, whatever the letter case of its name.
quorvel-dbf append status.dbf NAME=New COLOR=$00FFE0B0
quorvel-dbf create status.dbf --field A:C:1
quorvel-dbf create STATUS.DBF --schema status
quorvel-dbf list status.dbf

# A record must fit the buffer every table is opened with (4096 bytes, the
# deletion flag included): a wider one is refused before any file is made.
quorvel-dbf create wide.dbf --field A:C:4096
quorvel-dbf create widest.dbf --field A:C:4000 --field B:C:87 --field DAY:D:8
quorvel-dbf count widest.dbf

# new-database makes both tables and tells which; a Subdb.dbf already there
# (in any letter case) is kept as it is, and a Maindb.dbf already there
# refuses the command: nothing is made then.
quorvel-dbf new-database db
@text db/.keep
quorvel-dbf new-database db
quorvel-dbf info db/Maindb.dbf
quorvel-dbf count db/Subdb.dbf
quorvel-dbf new-database db/
@text other/subdb.dbf keep me
quorvel-dbf new-database other/
@size other/subdb.dbf
quorvel-dbf count other/Maindb.dbf
@text third/MAINDB.DBF taken
quorvel-dbf new-database third
quorvel-dbf new-database nowhere
@ls
