import datetime, dbf
t = dbf.Table('python_dbf.dbf', 'NAME C(15); DUE D; QTY N(5,0); PRICE N(8,2); DONE L', codepage='cp1252', dbf_type='db3')
t.open(dbf.READ_WRITE)
t.append(('Editor crash', datetime.date(2009, 12, 31), 42, 12.5, True))
t.append(('  padded', None, None, None, None))
t.append(('deleted one', datetime.date(2000, 2, 29), 7, 0.25, False))
t.append(('last', datetime.date(1999, 1, 2), -3, -1.75, False))
dbf.delete(t[2])
t.close()
