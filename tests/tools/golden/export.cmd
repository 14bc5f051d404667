# export writes a document of the visible records and nothing else: the table
# is only read, and a failed export leaves no file behind.
quorvel-dbf create Maindb.dbf --schema main
quorvel-dbf append Maindb.dbf ISSUEID=A1 PRODUCT=Editor "SUBJECT=Crash, \"quoted\"" REPORTEDON=2024-05-02
quorvel-dbf append Maindb.dbf ISSUEID=A2 PRODUCT=Viewer SUBJECT==1+1
@size Maindb.dbf
quorvel-dbf export Maindb.dbf --format csv --output issues.csv --filter "PRODUCT='Editor'"
@hex issues.csv 0 16
@size issues.csv
quorvel-dbf export Maindb.dbf --format xls --output issues.xls
@hex issues.xls 0 8
quorvel-dbf export Maindb.dbf --format slk --output issues.slk
@hex issues.slk 0 16
@size Maindb.dbf
@ls

# Failures: a missing folder or table, a filter that does not compile.
quorvel-dbf export Maindb.dbf --format html --output nofolder/issues.htm
quorvel-dbf export missing.dbf --format html --output missing.htm
quorvel-dbf export Maindb.dbf --format html --output bad.htm --filter "PRODUCT=="
@ls

# Usage errors.
quorvel-dbf export Maindb.dbf --format pdf --output issues.pdf
quorvel-dbf export Maindb.dbf --output issues.htm
