# A command line that does not fit prints the reason and the usage on
# standard error and exits 2; --help prints the usage on standard output.
quorvel-dbf --help
quorvel-dbf
quorvel-dbf frobnicate t.dbf
quorvel-dbf list
quorvel-dbf list t.dbf --colour
quorvel-dbf append t.dbf --all
quorvel-dbf append t.dbf NOVALUE
quorvel-dbf set t.dbf 0 A=1
quorvel-dbf set t.dbf 1
quorvel-dbf delete t.dbf one
quorvel-dbf create t.dbf
quorvel-dbf create t.dbf --schema main --field A:C:1
quorvel-dbf create t.dbf --schema people
quorvel-dbf create t.dbf --field NAME:C
quorvel-dbf create t.dbf --field LONGFIELDNAME:C:5
quorvel-dbf create t.dbf --field WHEN:D:6
quorvel-dbf create t.dbf --field A:C:5 --field a:N:3
quorvel-dbf new-database . --name x
@ls
